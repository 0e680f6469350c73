// The program's fixed pauses (before a record load, at the end of an analysis or a saving, per saved
// object and row). The program always keeps them; tests and the windowless tool turn pacing off.
#pragma once

void Pause(unsigned milliseconds);
void SetPacing(bool on);
bool IsPacing();
