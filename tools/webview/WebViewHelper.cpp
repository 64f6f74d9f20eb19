// lilyvault-webview: one in-app web page over the game. The game starts it with the place of
// the view on the desktop and the address to show:
//
//   lilyvault-webview --geometry WxH+X+Y [--report FILE] -- URL
//
// A borderless window at that place shows the page, with a close button in its top right
// corner; Escape closes it too. Only http and https pages are shown, the first one and every one
// the player follows; others are refused. With --report, "loaded URL" is appended to FILE each
// time a page has finished loading.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Shows a single web page in a borderless GTK window laid over the desktop. main checks its
// arguments and the address before touching the display, then builds the window, connects the
// handlers and hands control to the GTK main loop. From there the handlers do the work: one vets
// navigations, one records finished loads, and two close the window. Both closing paths lead to
// the window's destroy signal, which ends the loop and lets main return 0.
constexpr int CLOSE_SIZE = 44;

// Options the load handler needs. It lives on main's stack and is passed to the signal by pointer,
// which holds because main stays in gtk_main while signals arrive. An empty report means no
// reporting.
struct View {
    std::string report;
};

bool IsWebAddress(const char* address) {
    if (!address) return false;
    GError* error = nullptr;
    GUri* uri = g_uri_parse(address, G_URI_FLAGS_NONE, &error);
    if (!uri) {
        g_clear_error(&error);
        return false;
    }
    const char* scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    const bool web =
        scheme &&
        (g_ascii_strcasecmp(scheme, "http") == 0 || g_ascii_strcasecmp(scheme, "https") == 0) &&
        host && *host && !g_uri_get_userinfo(uri);
    // scheme and host point into uri, so the result is worked out before this reference is
    // dropped.
    g_uri_unref(uri);
    return web;
}

// TRUE means the decision was made here; FALSE leaves it to WebKit's default handling.
gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
    // Response decisions are a different type, so they must leave before the cast to a navigation
    // decision below.
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        return FALSE;
    }
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* address = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (!IsWebAddress(address)) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

void OnLoadChanged(WebKitWebView* web, WebKitLoadEvent event, gpointer data) {
    auto* view = static_cast<View*>(data);
    if (event != WEBKIT_LOAD_FINISHED || view->report.empty()) return;
    // Append mode keeps earlier lines and creates the file if needed. If it can't be opened, the
    // line is skipped and the page stays up.
    if (std::FILE* file = std::fopen(view->report.c_str(), "a")) {
        std::fprintf(file, "loaded %s\n", webkit_web_view_get_uri(web));
        std::fclose(file);
    }
}

// Runs ahead of the window's own key handling, which would pass the key to the focused widget, so
// Escape closes the view even while the page has focus.
gboolean OnKey(GtkWidget* window, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
}

void OnClose(GtkButton*, gpointer window) {
    gtk_window_close(GTK_WINDOW(window));
}

int Usage() {
    std::fputs("usage: lilyvault-webview --geometry WxH+X+Y [--report FILE] -- URL\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0, x = 0, y = 0;
    const char* address = nullptr;
    View view;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--geometry") == 0 && i + 1 < argc) {
            // All four numbers must be read: "800x600+10+20" gives width 800, height 600, x 10, y
            // 20.
            if (std::sscanf(argv[++i], "%dx%d+%d+%d", &width, &height, &x, &y) != 4) return Usage();
        } else if (std::strcmp(argv[i], "--report") == 0 && i + 1 < argc) {
            view.report = argv[++i];
        } else if (std::strcmp(argv[i], "--") == 0 && i + 1 < argc) {
            // The argument after "--" is taken as the address even if it begins with a dash, and
            // parsing stops there.
            address = argv[i + 1];
            break;
        } else {
            return Usage();
        }
    }
    if (!address || width <= 0 || height <= 0) return Usage();
    if (!IsWebAddress(address)) {
        std::fprintf(stderr, "lilyvault-webview: not a web address; nothing is shown\n");
        return 1;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "lilyvault-webview: no display\n");
        return 1;
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Lilyvault");
    gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
    gtk_window_set_keep_above(GTK_WINDOW(window), TRUE);
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window), TRUE);
    gtk_window_set_default_size(GTK_WINDOW(window), width, height);
    gtk_window_move(GTK_WINDOW(window), x, y);
    // Without this the main loop would keep running after the window is gone.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    g_signal_connect(window, "key-press-event", G_CALLBACK(OnKey), nullptr);

    GtkWidget* overlay = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(window), overlay);
    GtkWidget* web = webkit_web_view_new();
    g_signal_connect(web, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(web, "load-changed", G_CALLBACK(OnLoadChanged), &view);
    gtk_container_add(GTK_CONTAINER(overlay), web);

    GtkWidget* close = gtk_button_new_with_label("\u2715");
    gtk_widget_set_size_request(close, CLOSE_SIZE, CLOSE_SIZE);
    gtk_widget_set_halign(close, GTK_ALIGN_END);
    gtk_widget_set_valign(close, GTK_ALIGN_START);
    gtk_widget_set_margin_top(close, 8);
    gtk_widget_set_margin_end(close, 8);
    gtk_widget_set_tooltip_text(close, "Close");
    g_signal_connect(close, "clicked", G_CALLBACK(OnClose), window);
    // Added as an overlay child, the button is drawn above the page, which fills the overlay as
    // its main child.
    gtk_overlay_add_overlay(GTK_OVERLAY(overlay), close);

    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(web), address);
    gtk_widget_show_all(window);
    gtk_window_present(GTK_WINDOW(window));
    gtk_main();
    return 0;
}
