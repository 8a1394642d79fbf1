// Reference for the start-up and memory benchmarks: a bare WebKitGTK window that
// loads a static page and quits once it painted, detected exactly as the program
// does under LUMENO_BENCH_SAIR_APOS_PINTAR.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char* pagina =
    "<!doctype html><html><body style='font-family:sans-serif;display:flex;align-items:center;"
    "justify-content:center;height:100vh;margin:0'><main><h1>Zelvor Orbe</h1><p>página estática</p></main></body></html>";

// Connected with g_signal_connect_after, so it runs once the view's own draw handler has drawn the
// frame. Quitting is left to an idle callback so that this draw finishes first, and FALSE lets the
// draw signal go on to other handlers.
static gboolean desenhou(GtkWidget*, cairo_t*, gpointer) {
    g_idle_add([](gpointer) -> gboolean { gtk_main_quit(); return G_SOURCE_REMOVE; }, nullptr);
    return FALSE;
}

// Connects the draw handler only now, so draws from before the script answered cannot end the run.
// The explicit queue_draw is needed because a static page may give no further reason to draw. A
// failed script yields a null value, which is skipped, and the run still goes on to its last draw.
static void quadros(GObject* fonte, GAsyncResult* res, gpointer) {
    JSCValue* v = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(fonte), res, nullptr);
    if (v) g_object_unref(v);
    g_signal_connect_after(fonte, "draw", G_CALLBACK(desenhou), nullptr);
    gtk_widget_queue_draw(GTK_WIDGET(fonte));
}

static void carga(WebKitWebView* v, WebKitLoadEvent e, gpointer) {
    if (e != WEBKIT_LOAD_FINISHED) return;
    // The second requestAnimationFrame callback can run only in a later frame than the first, so
    // the promise resolves after a frame has gone by since the load finished.
    webkit_web_view_call_async_javascript_function(
        v, "await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r))); return 1;", -1, nullptr,
        nullptr, nullptr, nullptr, quadros, nullptr);
}

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(janela), 1280, 800);
    gtk_window_set_position(GTK_WINDOW(janela), GTK_WIN_POS_CENTER);
    GtkWidget* visao = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(janela), visao);
    g_signal_connect(visao, "load-changed", G_CALLBACK(carga), nullptr);
    g_signal_connect(janela, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(janela);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(visao), pagina, "http://localhost/");
    gtk_main();
    return 0;
}
