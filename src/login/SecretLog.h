#pragma once
// A log sink in front of the installed one that replaces every registered secret (the
// channel token, login passwords) by "***" before a line is written.
#include "platform/clr/String.h"

namespace gs {

void AddLogSecret(const String& secret);   // texts shorter than 4 units are not masked
// In front of the sink installed now; nothing when a masking sink is already in front.
void InstallSecretMaskingLog();

}  // namespace gs
