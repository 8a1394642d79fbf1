/*
 * Assembles the program's configuration from literals, build settings and the updater's public
 * key. contexto_gerado fills the identity, window and updater parts and takes its grants from
 * comandos_do_shell_permitidos, which flattens a table of command names by group into a set of
 * strings. Only that constant table outlives a call; the caller owns the value it gets.
 */
#include "host/contexto/configuracao.hpp"

#include <utility>

#include "host/contexto/ajustes.hpp"
#include "host/seguranca/segredos.hpp"

namespace lumeno::contexto {

// A command is granted by being listed; nothing marks the ones left out. The tests pin the size of
// the set, so adding or removing a name here means changing the number there.
std::set<std::string> comandos_do_shell_permitidos() {
    static const std::vector<std::pair<const char*, std::vector<const char*>>> grupos = {
        {"app", {"bundle_type", "identifier", "name", "register_listener", "remove_listener",
                 "supports_multiple_windows", "version", "shell_version"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
        {"menu", {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup",
                  "prepend", "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
                  "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon",
                  "set_text", "text"}},
        {"path", {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve",
                  "resolve_directory"}},
        {"process", {"restart"}},
        {"resources", {"close"}},
        {"sql", {"close", "execute", "load", "select"}},
        {"tray", {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
                  "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip",
                  "set_visible"}},
        {"updater", {"check", "download", "download_and_install", "install"}},
        {"webview", {"get_all_webviews", "internal_toggle_devtools", "set_webview_focus", "webview_position",
                     "webview_size"}},
        {"window", {"activity_name", "available_monitors", "center", "close", "current_monitor", "cursor_position",
                    "destroy", "get_all_windows", "inner_position", "inner_size", "internal_toggle_maximize",
                    "is_always_on_top", "is_closable", "is_decorated", "is_enabled", "is_focused", "is_fullscreen",
                    "is_maximizable", "is_maximized", "is_minimizable", "is_minimized", "is_resizable", "is_visible",
                    "maximize", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
                    "scale_factor", "scene_identifier", "set_resizable", "set_size", "theme", "title",
                    "unmaximize"}},
    };
    // The group prefix keeps equal names apart: "new" is listed under image, menu and tray and
    // gives "image|new", "menu|new" and "tray|new". A name repeated within one group would
    // collapse into a single entry.
    std::set<std::string> todos;
    for (const auto& [grupo, comandos] : grupos)
        for (const char* c : comandos) todos.insert(std::string(grupo) + "|" + c);
    return todos;
}

// Members not assigned here keep the defaults of their types, so argumentos_instalador stays
// empty.
Configuracao contexto_gerado() {
    Configuracao c;
    // Filled by position, in the order Identidade declares its members. They are all strings, so
    // two swapped values, or a member moved in the struct, would still compile and put the text in
    // the wrong place.
    c.identidade = {"Zelvor Orbe (Beta)", "lumeno", LUMENO_VERSAO, "com.zelvor.pdv", "zelvor-pdv",
                    "Zelvor Riridiru", "Zelvor Riridiru — Terminal de Vendas"};
    c.janela.rotulo = "main";
    c.janela.titulo = "Zelvor Orbe";
    // Resolved as a key of the packaged application's table, where the same path is also the last
    // fallback of the lookup.
    c.janela.conteudo = "/index.html";
    c.janela.largura = 1280;
    c.janela.altura = 800;
    c.janela.centralizada = true;
    c.janela.redimensionavel = c.janela.maximizavel = c.janela.minimizavel = c.janela.fechavel = true;
    c.janela.focada = c.janela.visivel = c.janela.decorada = true;
    c.janela.zoom_por_atalho = false;
    c.janela.armazenamento_persistente = true;
    // Comes from the build, like the version and the updater's base address, so changing one of
    // them takes a new build and not an edit here.
    c.janela.origem_de_video = LUMENO_ORIGEM_VIDEO;
    // The suffix brings its own leading slash, so the build setting is expected without one at its
    // end.
    c.atualizador.endpoint = std::string(LUMENO_URL_ATUALIZACAO) + "/beta/latest.json";
    // The very key the updater checks with (a masked build setting, see segredos.cmake).
    c.atualizador.chave_publica = seguranca::chave_publica_atualizacao();
    c.atualizador.modo_instalacao = "passive";
    // The set is stored by value, so changing this configuration's grants does not touch the table
    // they came from.
    c.permissoes = comandos_do_shell_permitidos();
    return c;
}

}  // namespace lumeno::contexto
