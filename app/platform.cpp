#include "app/platform.h"

#include <gtk/gtk.h>
#include <wx/image.h>

namespace varnelo {

void InitPlatform() {
  // The default GUI font: 9 pt at 96 DPI is 12 px, and this face keeps CJK text
  // inside 15 px lines so that 16-px labels are not clipped.
  g_object_set(gtk_settings_get_default(), "gtk-font-name", "WenQuanYi Micro Hei 9", nullptr);
  // Without this the theme's minimum sizes exceed the templates' small controls.
  static const char kCss[] =
      "button{min-height:0;min-width:0;padding:0 4px}"
      "entry{min-height:0;padding-top:0;padding-bottom:0}"
      "radiobutton,checkbutton{min-height:0;padding:0}"
      "scrollbar,scrollbar slider,scrollbar button,scrollbar trough{min-width:0;min-height:0}";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
  wxInitAllImageHandlers();
}

}  // namespace varnelo
