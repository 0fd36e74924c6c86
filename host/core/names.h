// Names between the disk and the program. Linux names files in UTF-8; the platform's character
// set is ISO-8859-1. The program sees every name on a volume in ISO-8859-1, and a name the
// program gives is turned back into the disk's bytes before the disk sees it.
//
// A name that ISO-8859-1 cannot show passes through an escape that maps back to it exactly:
//   a character ISO-8859-1 lacks      "\u" and four hexadecimal digits ("\u20AC" for the euro
//                                     sign); beyond the first 65536, a pair of them (UTF-16's)
//   a byte that is no part of UTF-8   "\x" and two hexadecimal digits ("\xFC")
//   a colon, which ends a volume name "\x3A"
//   a backslash                       "\\"
// Any other backslash the program gives stands for itself.
#pragma once

#include <string>
#include <string_view>

namespace host {

// The program's spelling of a name on the disk.
std::string PlatformName(std::string_view diskName);

// The disk's bytes for a name the program gives.
std::string DiskName(std::string_view platformName);

// What two names on the disk share when they name one thing on the platform's file systems, which
// tell no letter case apart, ISO-8859-1's own letters included: the name in the program's
// spelling, in small letters.
std::string NameKey(std::string_view diskName);

} // namespace host
