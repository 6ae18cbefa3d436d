#include "app/platform.h"

#include <gtk/gtk.h>
#include <wx/image.h>

#include <string>

#include "controls/widgets/widget.h"

namespace varnelo {

void InitPlatform() {
  // The default GUI font: 9 pt at 96 DPI is 12 px. The templates were laid out for
  // 12-px CJK glyphs with 6-px Latin ones and lines of 12 to 13 px; this face has them,
  // drawn from its own 12-px bitmaps.
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "AR PL UMing CN 9", nullptr);
  // One-line fields select their text themselves when the Tab key brings the focus,
  // once a screen reader has been told of the focus (EditBox's widget).
  g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);
  // Without this the theme's minimum sizes exceed the templates' small controls.
  const std::string css =
      "button{min-height:0;min-width:0;padding:0 4px}"
      "entry{min-height:0;padding-top:0;padding-bottom:0}"
      "radiobutton,checkbutton{min-height:0;padding:0}"
      "scrollbar,scrollbar slider,scrollbar button,scrollbar trough{min-width:0;min-height:0}";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  // A field that hides its selection draws it as plain text while unfocused. Above the
  // colours the toolkit gives each field, which would paint the selection again.
  const std::string hidden = std::string(".") + kHideSelectionClass + ":not(:focus)";
  const std::string selection_css = hidden + " selection," + hidden +
                                    " text selection{background-color:transparent;color:inherit}";
  GtkCssProvider* selection = gtk_css_provider_new();
  gtk_css_provider_load_from_data(selection, selection_css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(selection),
                                            GTK_STYLE_PROVIDER_PRIORITY_USER);
  g_object_unref(selection);
  wxInitAllImageHandlers();
}

}  // namespace varnelo
