// Product pictures and the company logo: the terminal's batch of picture changes since
// its last acknowledgement (served again until acknowledged), the picture files
// themselves, and the company's logo address and file. Files are plain downloads, as a
// file store would serve them.
import { bytesDaImagem, png } from '../imagens.mjs'

const chaveDe = (e) => `${e.produto_id}|${e.filename}`
const tipoDe = (nome) => (String(nome).endsWith('.png') ? 'image/png' : 'image/jpeg')

export function registrar(roteador, { dados, terminais, FalhaHttp }) {
  const origem = (ctx) => `http://${ctx.cabecalho('host')}`

  function terminal(token) {
    if (!(dados.linhas.pdv ?? []).some((p) => String(p.token ?? '') === token)) throw new FalhaHttp(404, 'PDV não encontrado.')
    const estado = terminais.de(token)
    estado.cursores.imagens ??= { confirmada: new Map(), oferecido: null, protocolo: 0 }
    return estado.cursores.imagens
  }

  function montar(cursor, base) {
    const foto = new Map()
    for (const e of dados.imagens) foto.set(chaveDe(e), JSON.stringify(e))
    const entradas = []
    for (const [k, texto] of foto) if (cursor.confirmada.get(k) !== texto) entradas.push(JSON.parse(texto))
    for (const [k, texto] of cursor.confirmada) if (!foto.has(k)) entradas.push({ ...JSON.parse(texto), img_ativa: false })
    if (!entradas.length) return null
    cursor.protocolo += 1
    const comUrl = entradas.map((e) => ({
      ...e,
      url: `${base}/arquivos/img/${encodeURIComponent(e.produto_id)}/${encodeURIComponent(e.filename ?? e.file ?? '')}`,
    }))
    return { foto, corpo: { protocolo: `img-${cursor.protocolo}`, resultado: { produtos_imagem: comUrl } } }
  }

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/general\/pdv\/([^/]+)\/download-img$/,
    autenticacao: 'sha256',
    tratar(ctx) {
      const cursor = terminal(ctx.params[0])
      cursor.oferecido ??= montar(cursor, origem(ctx))
      if (!cursor.oferecido) return { status: 204 }
      return { status: 200, json: cursor.oferecido.corpo }
    },
  })

  roteador.adicionar({
    metodo: 'PUT',
    caminho: /^\/general\/pdv\/([^/]+)\/confirm-download-img$/,
    autenticacao: 'sha256',
    tratar(ctx) {
      const cursor = terminal(ctx.params[0])
      if (cursor.oferecido) cursor.confirmada = cursor.oferecido.foto
      cursor.oferecido = null
      return { status: 200, json: { error: false, msg: 'Imagens confirmadas.' } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/arquivos\/img\/([^/]+)\/([^/]+)$/,
    autenticacao: 'nenhum',
    tratar(ctx) {
      const [produto, arquivo] = ctx.params
      const e = dados.imagens.find((x) => String(x.produto_id) === produto && String(x.filename ?? x.file) === arquivo)
      if (!e) throw new FalhaHttp(404, 'Arquivo não encontrado.')
      return { status: 200, corpo: bytesDaImagem(e), tipo: tipoDe(arquivo) }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/platform\/company\/([^/]+)\/logo$/,
    autenticacao: 'sha256',
    tratar(ctx) {
      const empresa = (dados.linhas.empresa ?? []).find((e) => String(e.id) === ctx.params[0])
      if (!empresa) throw new FalhaHttp(404, 'Empresa não encontrada.')
      const id = Number(empresa.logo_arquivo_id)
      const logo_url = id > 0 ? `${origem(ctx)}/arquivos/logo/${empresa.id}/${id}.png` : null
      return { status: 200, json: { logo_url } }
    },
  })

  roteador.adicionar({
    metodo: 'GET',
    caminho: /^\/arquivos\/logo\/([^/]+)\/(\d+)\.png$/,
    autenticacao: 'nenhum',
    tratar(ctx) {
      const [empresa, id] = ctx.params
      const e = (dados.linhas.empresa ?? []).find((x) => String(x.id) === empresa && String(x.logo_arquivo_id) === id)
      if (!e) throw new FalhaHttp(404, 'Logo não encontrado.')
      return { status: 200, corpo: png(Number(id) * 7, 48), tipo: 'image/png' }
    },
  })
}
