#pragma once
// Percent-encoding of chosen bytes, so that an address carries only what its reader
// (a URL parser, a desktop handler, a server) takes as plain characters.

#include <string>
#include <string_view>

#include "services/text.h"

namespace varnelo {

// A class of bytes: true for each byte that is to be encoded.
using ByteClass = bool (*)(unsigned char byte);

// Bytes 0x80 and above and the blank: what curl's and GIO's URL parsers refuse.
bool IsNonAsciiOrBlank(unsigned char byte);

// Bytes 0x80 and above, control bytes and DEL: what a URI handed to another program
// must not carry raw.
bool IsNonAsciiOrControl(unsigned char byte);

// `bytes` with every byte of class `encoded` written as "%XX" (upper-case hex digits);
// every other byte, "%" included, is copied as it is.
std::string PercentEncode(std::string_view bytes, ByteClass encoded);

// An account number as it may be put into an address: ASCII digits and "-" pass
// unchanged, every other byte becomes "%XX" (letters, "." and "/" too). Whatever was typed
// or pasted can then change neither the host, the path nor the parameters of the
// address built from it.
Text EncodeAccountNumberForAddress(std::string_view number);

}  // namespace varnelo
