// The skinned controls (transparent labels, link buttons) need requests that Windows sends to their
// parent: the control-colour request and the owner-draw request. A dialog or form that holds such
// controls calls ReflectSkinMessage first in its OnMessage; it hands the request to the control.
#pragma once

#include <windows.h>

// True when msg was a request of a bound CTransparentStatic or CURLLinkButton and was answered
// (the answer in *result); false for every other message or control.
bool ReflectSkinMessage(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
