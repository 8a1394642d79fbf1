// A terminal's record as the back office's users edit it: GET /general/pdv/{id} answers
// the row with its unit name, allowed price tables and document models (never its
// token); PUT checks it as the back office does and writes it back, so the terminal's
// next access batch carries the new values, and announces the change on the socket.

const copia = (v) => JSON.parse(JSON.stringify(v))

const OBRIGATORIOS = [
  ['tabela_preco_id', 'Tabela de Preço Padrão'],
  ['produtos_armazenamento_id', 'Origem Estoque de Vendas'],
  ['canal_venda_id', 'Canal de Venda'],
  ['conta_corrente_id', 'Conta Corrente'],
]
const SOMENTE_LEITURA = new Set(['id', 'token', 'token_pdv', 'empresa_id', 'n_unidade', 'ultimo_download', 'status', 'datacriacao', 'versao', 'first_sinc'])

export function registrar(roteador, contexto) {
  const { dados, FalhaHttp, agoraS } = contexto
  const pdvs = () => (dados.linhas.pdv ??= [])
  // Document models per terminal id; a terminal without an entry issues the DAV and may
  // turn on the NFC-e.
  const documentos = new Map()
  contexto.documentosDoPdv = documentos
  const padraoDocumentos = () => [
    { modelo_documento_id: 3, ativo: true, n_modelo: 'DAV', n_modelo_abreviacao: 'DAV', op_fiscal: false, serie: null, serie_id: null },
    { modelo_documento_id: 2, ativo: false, n_modelo: 'NFC-e', n_modelo_abreviacao: 'NFCE', op_fiscal: true, serie: '1', serie_id: 4 },
  ]

  function doPdv(id) {
    const pdv = pdvs().find((p) => Number(p.id) === id)
    if (!pdv) throw new FalhaHttp(404, 'PDV não encontrado.')
    return pdv
  }
  function tabelasDe(id) {
    return (dados.linhas.pdv_tabelas_preco ?? []).filter((t) => Number(t.pdv_id) === id).map((t) => ({ tabela_id: t.tabela_id, permissao: t.permissao !== false }))
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/general\/pdv\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      const { token: _t, token_pdv: _tp, ...pdv } = doPdv(id)
      const empresa = (dados.linhas.empresa ?? []).find((e) => Number(e.id) === Number(pdv.empresa_id))
      return {
        status: 200,
        json: copia({ ...pdv, n_unidade: empresa?.nomeresumido ?? null, tabelas: tabelasDe(id), documentos: documentos.get(id) ?? padraoDocumentos() }),
      }
    },
  })

  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/general\/pdv\/(\d+)$/,
    autenticacao: 'bearer',
    tratar(ctx) {
      const id = Number(ctx.params[0])
      const pdv = doPdv(id)
      const empresas = (ctx.jwt?.empresa ?? []).map((e) => e.empresa_id)
      if (!empresas.includes(Number(pdv.empresa_id))) throw new FalhaHttp(403, 'Usuário sem acesso a esta empresa.')
      if (pdv.status === 'C') throw new FalhaHttp(409, 'Este PDV está cancelado.')
      const corpo = ctx.json() ?? {}
      const apelido = String(corpo.apelido ?? '').trim()
      if (!apelido) throw new FalhaHttp(400, 'Informe o apelido do PDV.')
      if (pdvs().some((p) => p.id !== pdv.id && p.empresa_id === pdv.empresa_id && String(p.apelido ?? '').trim().toUpperCase() === apelido.toUpperCase()))
        throw new FalhaHttp(409, 'Já existe um PDV com esse nome nesta empresa.')
      const faltam = OBRIGATORIOS.filter(([c]) => !(Number(corpo[c]) > 0)).map(([, r]) => r)
      if (faltam.length) throw new FalhaHttp(400, 'Campos obrigatórios: ' + faltam.join(', '))
      const tabelas = Array.isArray(corpo.tabelas) ? corpo.tabelas : tabelasDe(id)
      if (!tabelas.some((t) => Number(t.tabela_id) === Number(corpo.tabela_preco_id) && t.permissao === true))
        throw new FalhaHttp(400, 'A tabela de preço padrão precisa estar entre as permitidas.')
      if (corpo.tipo_acima_de === 'Q' || corpo.tipo_acima_de === 'P') {
        if (!(Number(corpo.acima_de) > 0) || !(Number(corpo.tabela_acima_de) > 0))
          throw new FalhaHttp(400, 'Informe a quantidade/valor e a tabela de preço para a condição selecionada.')
      } else if (corpo.tipo_acima_de !== null && corpo.tipo_acima_de !== undefined) throw new FalhaHttp(400, 'Condição de atacarejo inválida.')
      if (pdv.status !== 'P' && corpo.produtos_armazenamento_id !== undefined && Number(corpo.produtos_armazenamento_id) !== Number(pdv.produtos_armazenamento_id))
        throw new FalhaHttp(400, 'A origem do estoque só muda enquanto o PDV está pendente.')

      const { tabelas: _tb, documentos: docs, ...resto } = corpo
      for (const [c, v] of Object.entries(resto)) if (!SOMENTE_LEITURA.has(c)) pdv[c] = v
      pdv.apelido = apelido
      pdv.dataatualizacao = new Date(agoraS() * 1000).toISOString()
      const outras = (dados.linhas.pdv_tabelas_preco ?? []).filter((t) => Number(t.pdv_id) !== id)
      let proximo = Math.max(0, ...(dados.linhas.pdv_tabelas_preco ?? []).map((t) => Number(t.id) || 0))
      dados.linhas.pdv_tabelas_preco = [...outras, ...tabelas.map((t) => ({ id: ++proximo, pdv_id: id, tabela_id: Number(t.tabela_id), permissao: t.permissao === true }))]
      if (Array.isArray(docs)) {
        const nomes = new Map((contexto.listasCurtas?.modelo_documento ?? []).map((m) => [m.id, m]))
        const antes = new Map((documentos.get(id) ?? padraoDocumentos()).map((d) => [d.modelo_documento_id, d]))
        documentos.set(
          id,
          docs.map((d) => {
            const m = Number(d.modelo_documento_id)
            const anterior = antes.get(m)
            const nome = nomes.get(m)
            return {
              modelo_documento_id: m,
              ativo: m === 3 || d.ativo === true,
              n_modelo: anterior?.n_modelo ?? nome?.descricao ?? String(m),
              n_modelo_abreviacao: anterior?.n_modelo_abreviacao ?? nome?.abreviacao ?? '',
              op_fiscal: anterior?.op_fiscal ?? nome?.op_fiscal === true,
              serie: anterior?.serie ?? null,
              serie_id: anterior?.serie_id ?? null,
            }
          }),
        )
      }
      contexto.configuracoesSalvas ??= []
      contexto.configuracoesSalvas.push({ id, corpo: copia(corpo) })
      contexto.emitir?.('pdv_sync', { dados: true, tabela: 'pdv' })
      const { token: _t, token_pdv: _tp, ...resposta } = pdv
      return { status: 200, json: copia(resposta) }
    },
  })
}
