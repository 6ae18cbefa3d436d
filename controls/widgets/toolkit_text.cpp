#include "controls/widgets/toolkit_text.h"

#include "services/gbk.h"

namespace varnelo {

wxString ToWx(const Text& gbk) { return wxString::FromUTF8(GbkToUtf8(gbk)); }

Text FromWx(const wxString& text) { return Utf8ToGbk(text.utf8_string()); }

}  // namespace varnelo
