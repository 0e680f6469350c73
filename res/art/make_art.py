#!/usr/bin/env python3
"""Makes the program's pictures: the toolbar strip, the dialog skins, the picture pane, the splash
and the icon. Run it from anywhere after changing a colour or a text; it rewrites the files beside it.

Needs python3 and ImageMagick's `convert` with the DejaVu fonts. Every bitmap is written as an
uncompressed 24-bit BMP (the program loads them as device-independent sections and its toolbar code
expects 24 bits), and checked for its size afterwards.
"""
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/truetype/dejavu"
SANS = os.path.join(FONT_DIR, "DejaVuSans.ttf")
SANS_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")

PRODUCT = "Velrano for Sql Server"

# A calm palette: deep slate for bands, a pale body that keeps black dialog text legible.
NAVY = "#1f3b57"
SLATE = "#35597d"
TEAL = "#3c8dae"
PALE = "#f3f6f9"
PALE_EDGE = "#dbe3eb"
INK = "#22313f"
MUTED = "#5d6d7e"

TOOLBAR_KEY = "rgb(12,12,12)"     # transparent colour of the toolbar strip
SPLASH_KEY = "rgb(255,0,240)"     # cut away around the splash's shape


def convert(*args):
    subprocess.run(["convert", *args], check=True)


def save_bmp24(args, name, width, height):
    """Runs convert with `args` (ending before the output) and writes art/<name> as a 24-bit BMP."""
    out = os.path.join(HERE, name)
    convert(*args, "-alpha", "off", "-type", "TrueColor", "BMP3:" + out)
    with open(out, "rb") as f:
        head = f.read(54)
    w, h, planes, bits = struct.unpack_from("<iiHH", head, 18)
    if (w, abs(h), bits) != (width, height, 24):
        sys.exit(f"{name}: made {w}x{h}x{bits}, wanted {width}x{height}x24")
    print(f"{name}: {width} x {height}, 24-bit")


def text(font, size, colour, x, y, words, gravity="NorthWest"):
    return ["-gravity", gravity, "-font", font, "-pointsize", str(size), "-fill", colour,
            "-annotate", f"+{x}+{y}", words]


def band(width, height):
    """A header band: vertical gradient from navy to slate with a thin teal rule under it."""
    return ["-size", f"{width}x{height}", f"gradient:{NAVY}-{SLATE}"]


def skin(name, width, height, band_height, title, subtitle, extra=()):
    """A dialog skin: header band with the product name and the dialog's title, pale body below."""
    args = ["-size", f"{width}x{height}", f"xc:{PALE}",
            "(", *band(width, band_height), ")", "-gravity", "NorthWest", "-geometry", "+0+0",
            "-composite",
            "-fill", TEAL, "-draw", f"rectangle 0,{band_height} {width},{band_height + 2}",
            "-fill", PALE_EDGE, "-draw", f"rectangle 0,{height - 3} {width},{height}",
            *text(SANS_BOLD, 15, "white", 14, 10, PRODUCT),
            *text(SANS, 11, "#c9d8e6", 15, 32, subtitle),
            *text(SANS, 9, "#c9d8e6", 14, 12, title, gravity="NorthEast"),
            *extra]
    save_bmp24(args, name, width, height)


def toolbar():
    """Six 38 x 44 buttons side by side: a symbol in the top 30 pixels, its name below."""
    w, h = 38, 44
    names = ["Open", "Stop", "Save", "Help", "About", "Exit"]
    draw = []
    for i, label in enumerate(names):
        x = i * w
        cx = x + 19
        if label == "Open":      # a folder
            draw += ["-fill", "#d9a441", "-draw", f"roundrectangle {x+6},{6} {x+18},{12} 2,2",
                     "-fill", "#e8b95a", "-draw", f"roundrectangle {x+6},{9} {x+32},{28} 2,2",
                     "-fill", "#f3d48b", "-draw", f"polygon {x+9},{14} {x+35},{14} {x+31},{28} {x+6},{28}"]
        elif label == "Stop":    # a red disc with a white square
            draw += ["-fill", "#c0392b", "-draw", f"circle {cx},{17} {cx},{5}",
                     "-fill", "white", "-draw", f"rectangle {cx-5},{12} {cx+5},{22}"]
        elif label == "Save":    # a diskette
            draw += ["-fill", "#2e6da4", "-draw", f"roundrectangle {x+7},{5} {x+31},{29} 2,2",
                     "-fill", "#e9eef3", "-draw", f"rectangle {x+11},{6} {x+27},{14}",
                     "-fill", "#9fb8cf", "-draw", f"rectangle {x+12},{19} {x+26},{28}",
                     "-fill", "#2e6da4", "-draw", f"rectangle {x+22},{7} {x+25},{12}"]
        elif label == "Help":    # a blue disc with a question mark
            draw += ["-fill", "#2f80c0", "-draw", f"circle {cx},{17} {cx},{5}",
                     "-fill", "white", "-font", SANS_BOLD, "-pointsize", "17",
                     "-gravity", "NorthWest", "-annotate", f"+{cx-5}+{6}", "?"]
        elif label == "About":   # a teal disc with an i
            draw += ["-fill", "#2a9d8f", "-draw", f"circle {cx},{17} {cx},{5}",
                     "-fill", "white", "-font", SANS_BOLD, "-pointsize", "17",
                     "-gravity", "NorthWest", "-annotate", f"+{cx-3}+{6}", "i"]
        elif label == "Exit":    # a door with an arrow leaving it
            draw += ["-fill", "#6b7b8c", "-draw", f"rectangle {x+8},{5} {x+22},{29}",
                     "-fill", "#a9b6c3", "-draw", f"rectangle {x+10},{7} {x+20},{27}",
                     "-fill", "#27ae60", "-draw",
                     f"polygon {x+17},{15} {x+26},{15} {x+26},{10} {x+34},{17} {x+26},{24} {x+26},{19} {x+17},{19}"]
        draw += ["-fill", INK, "-font", SANS, "-pointsize", "9", "-gravity", "North",
                 "-annotate", f"{'+' if cx - 114 >= 0 else '-'}{abs(cx - 114)}+31", label,
                 "-gravity", "NorthWest"]
    save_bmp24(["-size", f"{w * 6}x{h}", f"xc:{TOOLBAR_KEY}", *draw], "Toolbar.bmp", w * 6, h)


def message_display():
    """The right pane's picture: the product name and what to do first."""
    w, h = 1061, 889
    steps = [("1", "Open", "Choose a primary data file (.mdf) of SQL Server 2000, 2005 or 2008."),
             ("2", "Look", "Click a table to see its records, or a key, index or module for its text."),
             ("3", "Check", "Tick the tables and objects you want back, or the root for everything."),
             ("4", "Save", "Write SQL scripts and batch files that re-create them through sqlcmd.")]
    args = ["-size", f"{w}x{h}", f"gradient:#ffffff-#e4ecf3",
            "-fill", NAVY, "-draw", f"rectangle 0,0 {w},6",
            *text(SANS_BOLD, 34, NAVY, 60, 60, PRODUCT),
            *text(SANS, 16, MUTED, 62, 112, "Recovers tables, records, keys, indexes, constraints and modules"),
            *text(SANS, 16, MUTED, 62, 136, "from a SQL Server data file, without a database server."),
            "-fill", TEAL, "-draw", "rectangle 62,176 262,179"]
    y = 220
    for number, word, line in steps:
        args += ["-fill", SLATE, "-draw", f"circle 82,{y + 14} 82,{y - 4}",
                 *text(SANS_BOLD, 18, "white", 76, y + 2, number),
                 *text(SANS_BOLD, 18, INK, 118, y - 2, word),
                 *text(SANS, 14, MUTED, 118, y + 24, line)]
        y += 80
    args += [*text(SANS, 13, MUTED, 62, y + 20, "The data file is only read; everything saved goes to a new folder.")]
    save_bmp24(args, "MessageDisplay.bmp", w, h)


def splash():
    """The shaped splash: a rounded card on the key colour, so that only the card is a window."""
    w, h = 480, 300
    args = ["-size", f"{w}x{h}", f"xc:{SPLASH_KEY}",
            # The card's edge is drawn without antialiasing: a blended edge pixel would be neither
            # the key colour nor the card's, and would show as a pink fringe.
            "+antialias", "-fill", NAVY, "-draw", f"roundrectangle 0,0 {w - 1},{h - 1} 28,28",
            "-fill", SLATE, "-draw", f"roundrectangle 6,6 {w - 7},{h - 7} 24,24",
            "-antialias",
            "-fill", NAVY, "-draw", f"roundrectangle 6,170 {w - 7},{h - 7} 24,24",
            "-fill", NAVY, "-draw", f"rectangle 6,170 {w - 7},200",
            "-fill", TEAL, "-draw", f"rectangle 6,168 {w - 7},171",
            # A small database drum as the mark.
            "-fill", "#e9eef3", "-draw", "ellipse 76,70 30,10 0,360",
            "-draw", "rectangle 46,70 106,118", "-draw", "ellipse 76,118 30,10 0,360",
            "-fill", TEAL, "-draw", "ellipse 76,70 30,10 0,360",
            "-fill", "none", "-stroke", "#b8c7d6", "-strokewidth", "2",
            "-draw", "arc 46,84 106,104 0,180", "-draw", "arc 46,100 106,120 0,180",
            "-stroke", "none",
            *text(SANS_BOLD, 24, "white", 130, 58, "Velrano"),
            *text(SANS, 17, "#dbe6f0", 131, 92, "for Sql Server"),
            *text(SANS, 12, "#c9d8e6", 40, 196, "Salvages SQL Server 2000, 2005 and 2008 data files"),
            *text(SANS, 12, "#c9d8e6", 40, 216, "without a database server."),
            *text(SANS, 11, "#9fb3c8", 40, 256, "Starting ...")]
    save_bmp24(args, "Flash.bmp", w, h)


def icon():
    """The program icon: a database drum with a green mark, at 48, 32 and 16 pixels."""
    out = os.path.join(HERE, "Tovanel.ico")
    convert("-size", "48x48", "xc:none",
            "-fill", SLATE, "-draw", "ellipse 22,12 16,6 0,360", "-draw", "rectangle 6,12 38,36",
            "-draw", "ellipse 22,36 16,6 0,360",
            "-fill", TEAL, "-draw", "ellipse 22,12 16,6 0,360",
            "-fill", "#2ecc71", "-draw", "circle 36,36 36,26",
            "-fill", "white", "-draw", "polygon 31,36 34,39 41,31 43,33 34,43 29,38",
            "-define", "icon:auto-resize=48,32,16", out)
    print("Tovanel.ico: 48, 32, 16")


def main():
    for font in (SANS, SANS_BOLD):
        if not os.path.exists(font):
            sys.exit(f"missing font {font} (Debian package fonts-dejavu-core)")
    toolbar()
    message_display()
    skin("About.bmp", 401, 289, 52, "About", "Salvage of SQL Server data files")
    skin("Browse.bmp", 512, 210, 62, "Open database", "Choose the primary data file (.mdf) to read")
    skin("FileSaving.bmp", 803, 574, 72, "Saving", "Writing the recovered database as SQL scripts")
    splash()
    icon()


if __name__ == "__main__":
    main()
