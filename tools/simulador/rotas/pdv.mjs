// The terminal's own endpoints under /general/pdv, signed with the terminal's key.
// Only the table definitions so far; the downloads, confirmations, upload and version
// report join here as the terminal starts calling them.
export function registrar(roteador, { dados }) {
  roteador.adicionar({
    metodo: 'GET',
    caminho: '/general/pdv/table/full-ddl',
    autenticacao: 'sha256',
    tratar: () => ({ status: 200, json: dados.tabelas }),
  })
}
