// The terminal's own endpoints under /general/pdv, signed with the terminal's key: the
// table definitions, the data and access batches with their acknowledgements, the outbox
// upload, and the version report. Each terminal is known by the token in the path; a
// token the back office never issued is refused. A batch is served again, byte for byte,
// until the terminal acknowledges it; only then does its cursor move.
import { loteQuebrado, montarLote, vistaDoTerminal } from '../lotes.mjs'
import { divergenciaDaVenda } from '../conferirVenda.mjs'
import { condicionaisDe } from '../condicionais.mjs'

const UPLOAD = /^\/general\/pdv\/([^/]+)\/upload\/v2$/
const VERSAO = /^\/general\/pdv\/([^/]+)\/version$/

const MEMBROS = { venda: 'venda', caixa: 'financeiro_caixa', login: 'login' }

/** The identity a repeat is known by: the document's pdv_uuid; a sign-in, its user and instant. */
function identidade(membro, doc, usuarioId) {
  if (membro === 'login') {
    const quando = doc?.datacriacao
    if (typeof quando !== 'string' || !quando) return null
    return `login:${doc.usuario_id ?? usuarioId}:${quando}`
  }
  const uuid = doc?.pdv_uuid
  return typeof uuid === 'string' && uuid.trim() ? `${membro}:${uuid.trim()}` : null
}

export function registrar(roteador, contexto) {
  const { dados, terminais, diario, FalhaHttp } = contexto
  function terminal(token) {
    const pdv = (dados.linhas.pdv ?? []).find((p) => String(p.token ?? '') === token)
    if (!pdv) throw new FalhaHttp(404, 'PDV não encontrado.')
    return pdv
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: '/general/pdv/table/full-ddl',
    autenticacao: 'sha256',
    tratar: () => ({ status: 200, json: dados.tabelas }),
  })

  function cursor(token, lote) {
    const estado = terminais.de(token)
    estado.cursores[lote] ??= { confirmada: null, oferecido: null, confirmacoes: 0 }
    return estado.cursores[lote]
  }

  for (const [lote, baixar, confirmar] of [
    ['dados', 'download', 'confirm-download'],
    ['acesso', 'download-acesso', 'confirm-download-acesso'],
  ]) {
    roteador.adicionar({
      metodo: 'GET',
      caminho: new RegExp(`^/general/pdv/([^/]+)/${baixar}$`),
      autenticacao: 'sha256',
      tratar(ctx) {
        const [token] = ctx.params
        terminal(token)
        const c = cursor(token, lote)
        c.oferecido ??= montarLote(vistaDoTerminal(dados, lote, token), c.confirmada)
        if (!c.oferecido) return { status: 204 }
        return {
          status: 200,
          corpo: ctx.injecao?.quebrarLote ? loteQuebrado(c.oferecido) : c.oferecido.gz,
          tipo: 'application/octet-stream',
          cabecalhos: { 'X-Pdv-Registros': String(c.oferecido.registros) },
        }
      },
    })
    roteador.adicionar({
      metodo: 'PUT',
      caminho: new RegExp(`^/general/pdv/([^/]+)/${confirmar}$`),
      autenticacao: 'sha256',
      tratar(ctx) {
        const [token] = ctx.params
        terminal(token)
        const c = cursor(token, lote)
        if (c.oferecido) c.confirmada = c.oferecido.foto
        c.oferecido = null
        c.confirmacoes += 1
        return { status: 200, json: { error: false, msg: 'Download confirmado.' } }
      },
    })
  }

  roteador.adicionar({
    metodo: 'POST',
    caminho: UPLOAD,
    autenticacao: 'sha256',
    tratar(ctx) {
      const [token] = ctx.params
      const pdv = terminal(token)
      const corpo = ctx.json()
      if (!corpo || typeof corpo !== 'object' || Array.isArray(corpo)) throw new FalhaHttp(400, 'Corpo do upload inválido.')
      const chaves = Object.keys(corpo)
      if (chaves[0] !== 'usuario_id' || typeof corpo.usuario_id !== 'number')
        throw new FalhaHttp(400, 'O upload começa por usuario_id numérico.')
      const membros = chaves.filter((k) => k in MEMBROS)
      if (membros.length !== 1) throw new FalhaHttp(400, 'O upload leva exatamente um documento: venda, caixa ou login.')
      const membro = membros[0]
      const doc = corpo[membro]
      if (!doc || typeof doc !== 'object') throw new FalhaHttp(400, `Documento "${membro}" vazio.`)
      const id = identidade(membro, doc, corpo.usuario_id)
      if (!id) throw new FalhaHttp(422, membro === 'login' ? 'Login sem datacriacao.' : 'Documento sem pdv_uuid.')
      const estado = terminais.de(token)
      const registro = { token, pdv_id: pdv.id, tipo: MEMBROS[membro], identidade: id, usuario_id: corpo.usuario_id, documento: doc }
      if (estado.recebidos.has(id)) {
        diario.recusarRepetido(registro)
        return { status: 200, json: { error: false, msg: 'Documento já recebido.', data: { repetido: true } } }
      }
      // A saved sale is taken only when its totals add up.
      if (membro === 'venda' && doc.status === 'salva') {
        const divergencia = divergenciaDaVenda(doc)
        if (divergencia) throw new FalhaHttp(422, `Totais da venda não conferem: ${divergencia}.`)
      }
      // The consignment pieces a saved sale carries are billed in their consignments; a
      // piece no longer pending refuses the whole sale, leaving every consignment as it was.
      if (membro === 'venda' && doc.status === 'salva' && Array.isArray(doc.itens) && doc.itens.some((i) => Number(i?.condicional_item_id) > 0)) {
        const livro = condicionaisDe(contexto)
        const usuario = (dados.linhas.usuarios ?? []).find((u) => Number(u.id) === corpo.usuario_id)?.usuario ?? String(corpo.usuario_id)
        try {
          livro.faturarDaVenda(doc.itens, usuario, doc.id ?? doc.hibrido_id ?? null)
        } catch (e) {
          if (e instanceof livro.Recusa) throw new FalhaHttp(422, e.message)
          throw e
        }
      }
      estado.recebidos.add(id)
      diario.aceitarDocumento(registro)
      if (membro === 'venda' && doc.valeCredito) contexto.vales?.emitir({ ...doc.valeCredito, pessoa_id: doc.cliente_id ?? null, origem_id: doc.id ?? null })
      // An opening (or closing) becomes the back office's own register, with its id, and
      // the terminal is told to download it.
      if (membro === 'caixa') {
        dados.caixas?.receber({ ...doc, pdv_id: doc.pdv_id ?? pdv.id }, corpo.usuario_id)
        contexto.emitir?.('pdv_sync', { dados: true, tabela: 'financeiro_caixa' })
      }
      return { status: 200, json: { error: false, msg: 'Documento recebido.', data: { repetido: false } } }
    },
  })

  roteador.adicionar({
    metodo: 'PUT',
    caminho: VERSAO,
    autenticacao: 'sha256',
    tratar(ctx) {
      const [token] = ctx.params
      terminal(token)
      const corpo = ctx.json()
      const versao = typeof corpo?.versao === 'string' ? corpo.versao.trim() : ''
      if (!versao) throw new FalhaHttp(400, 'Versão ausente.')
      terminais.de(token).versao = versao
      // The terminal record carries it back in the next access batch.
      Object.assign(terminal(token), { versao })
      return { status: 200, json: { error: false, msg: 'Versão registrada.' } }
    },
  })
}
