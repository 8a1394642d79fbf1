// lumeno: the desktop program. Start-up lives in host/shell/inicio_programa.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    return 0;
}
