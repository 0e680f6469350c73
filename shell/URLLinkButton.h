// CURLLinkButton: a button drawn as an underlined hyperlink. It shows the hand cursor, takes the hover
// colour while the mouse rests on it, and the visited colour once its owner has opened its target
// (SetVisited). It reacts to the mouse only: Space and Enter are swallowed, so a link with the focus
// is not followed from the keyboard. Its parent passes it the drawing and control-colour requests
// (ReflectSkinMessage); a click reaches the parent as the usual BN_CLICKED.
#pragma once

#include "framework/win/Button.h"

class CURLLinkButton : public CButton {
 public:
  CURLLinkButton();
  ~CURLLinkButton() override;

  // Takes over control id of parent: the default-push style is dropped and the owner-draw style set
  // before the control is subclassed. False when there is no such control or it is bound already.
  bool Bind(HWND parent, int id);

  void SetVisited(bool visited);
  bool IsVisited() const { return m_visited; }
  bool IsHover() const { return m_hover; }
  // The colour the text is drawn in now, from the hover, visited and enabled states.
  COLORREF CurrentTextColour() const;

  COLORREF NormalColour() const { return m_normalColour; }
  COLORREF HoverColour() const { return m_hoverColour; }
  COLORREF VisitedColour() const { return m_visitedColour; }
  COLORREF DisabledColour() const { return m_disabledColour; }

  // The owner-draw request for this button, passed on by its parent.
  void DrawItem(const DRAWITEMSTRUCT& item);
  LRESULT OnReflectedCtlColor(HDC dc);

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // True for the Space and Enter keystrokes that the link swallows; updates the Enter flag.
  bool SwallowKey(UINT msg, WPARAM key);

  COLORREF m_normalColour;
  COLORREF m_hoverColour;
  COLORREF m_visitedColour;
  COLORREF m_disabledColour;
  bool m_hover = false;
  bool m_tracking = false;     // hover and leave notifications are requested
  HFONT m_linkFont = nullptr;  // underlined bold, made from the control's font at the first drawing
  bool m_visited = false;
  bool m_enterDown = false;    // an Enter key-down was swallowed; its key-up is swallowed too
};
