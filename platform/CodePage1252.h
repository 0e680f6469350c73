// The upper half of Windows code page 1252 (0x80..0x9F differ from Latin-1; 0 marks an unused byte).
#pragma once

extern const char16_t kCp1252High[32];
