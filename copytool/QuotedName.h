// How a message shows a name: as it is, unless it holds a control character (a newline
// would split the message's line, an escape could steer the terminal). Such a name is
// shown in the quoting a POSIX shell reads back: in single quotes, each control
// character as $'\n' or $'\033' between them, each single quote as '\''.
#pragma once

#include <string>
#include <string_view>

std::string QuotedName(std::string_view name);
