#pragma once
// The program's GBK texts as the toolkit's strings, and back.

#include <wx/string.h>

#include "services/text.h"

namespace varnelo {

wxString ToWx(const Text& gbk);
// Characters that GBK cannot hold are dropped (see Utf8ToGbk).
Text FromWx(const wxString& text);

}  // namespace varnelo
