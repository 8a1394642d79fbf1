// The back-office simulator: a loopback HTTP server (node:http) with the real-time socket
// (socket.io) on the same port, answering the terminal's requests from seeded data.
// Routes live in rotas/<area>.mjs, each registering its paths with the authentication
// kind they demand; this file owns only what every request goes through: CORS, the
// journal, the test controls, the authentication checks and the answer.
import { randomBytes } from 'node:crypto'
import { createServer } from 'node:http'
import { Server as ServidorTempoReal } from 'socket.io'
import { criarVerificador } from './assinatura.mjs'
import { lerChavesDeDesenvolvimento } from './chaves.mjs'
import { criarControles } from './controles.mjs'
import { criarAtualizacao } from './atualizacao.mjs'
import { aplicarCors, origemPermitida } from './cors.mjs'
import { criarDiario } from './diario.mjs'
import { verificarJwt } from './jwt.mjs'
import { carregarSemente } from './semente.mjs'
import { chaveDe } from './lotes.mjs'
import { imagensDosProdutos } from './imagens.mjs'
import { juntarCatalogo } from './catalogo.mjs'
import { criarTerminais } from './terminais.mjs'
import { readdirSync } from 'node:fs'

// Every file under rotas/ is one area of the back office; each registers its own paths.
const pastaDasRotas = new URL('./rotas/', import.meta.url)
const AREAS = await Promise.all(
  readdirSync(pastaDasRotas)
    .filter((n) => n.endsWith('.mjs'))
    .sort()
    .map((n) => import(new URL(n, pastaDasRotas).href)),
)

export class FalhaHttp extends Error {
  constructor(status, texto) {
    super(texto)
    this.status = status
  }
}

function criarRoteador() {
  const rotas = []
  return {
    /** {metodo, caminho: text or RegExp over the path without query, autenticacao, tratar(ctx)} */
    adicionar(rota) {
      rotas.push(rota)
    },
    /** The first route after `depois` (an index) that matches; a route that answers undefined passes to the next. */
    achar(metodo, caminho, depois = -1) {
      for (let i = depois + 1; i < rotas.length; i++) {
        const r = rotas[i]
        if (r.metodo !== metodo) continue
        const m = typeof r.caminho === 'string' ? (r.caminho === caminho ? [] : null) : r.caminho.exec(caminho)?.slice(1)
        if (m) return { rota: r, params: m.map(decodeURIComponent), indice: i }
      }
      return null
    },
  }
}

function lerCorpo(req) {
  return new Promise((ok, falha) => {
    const partes = []
    req.on('data', (p) => partes.push(p))
    req.on('end', () => ok(Buffer.concat(partes)))
    req.on('error', falha)
  })
}

const esperar = (ms) => new Promise((ok) => setTimeout(ok, ms))

function responder(res, resposta, { cortar = false } = {}) {
  if (res.destroyed || res.writableEnded) return
  const cabecalhos = { ...(resposta.cabecalhos ?? {}) }
  let corpo
  if (resposta.json !== undefined) {
    corpo = Buffer.from(JSON.stringify(resposta.json))
    cabecalhos['Content-Type'] = 'application/json; charset=utf-8'
  } else if (resposta.texto !== undefined) {
    corpo = Buffer.from(String(resposta.texto))
    cabecalhos['Content-Type'] ??= resposta.tipo ?? 'text/plain; charset=utf-8'
  } else if (resposta.corpo !== undefined) {
    corpo = resposta.corpo
    if (resposta.tipo) cabecalhos['Content-Type'] = resposta.tipo
  }
  if (cortar && corpo && corpo.length > 1) {
    // Half the body, then the connection drops: a download that fails midway.
    cabecalhos['Content-Length'] = String(corpo.length)
    res.writeHead(resposta.status ?? 200, cabecalhos)
    res.write(corpo.subarray(0, Math.floor(corpo.length / 2)), () => res.socket?.destroy())
    return
  }
  res.writeHead(resposta.status ?? 200, cabecalhos)
  // A route that streams its body writes it itself (and ends the answer).
  if (typeof resposta.escrever === 'function') return resposta.escrever(res)
  res.end(corpo)
}

/**
 * Starts the simulator. `porta` 0 picks a free port. `segredoJwt` fixes the token secret
 * (random otherwise), `agoraMs` the clock, `pastaSemente` the seed folder,
 * `arquivoDeChaves` the development secrets file, `catalogo` a number of generated
 * products to add to the seeded shop.
 */
export async function iniciarSimulador(opcoes = {}) {
  const { porta = 0, host = '127.0.0.1', agoraMs = () => Date.now() } = opcoes
  const chaves = lerChavesDeDesenvolvimento(opcoes.arquivoDeChaves)
  const segredoJwt = opcoes.segredoJwt ?? randomBytes(32)
  const dados = carregarSemente({ pastaSemente: opcoes.pastaSemente })
  // One picture per seeded product unless the seed lists its own.
  dados.imagens ??= imagensDosProdutos(dados.linhas.produtos ?? [])
  // A generated catalogue of `catalogo` products beside the seeded shop (benchmarks,
  // scanning); the first `imagensDoCatalogo` of them get a picture each.
  if (opcoes.catalogo) {
    const antes = (dados.linhas.produtos ?? []).length
    juntarCatalogo(dados, { produtos: opcoes.catalogo })
    const gerados = dados.linhas.produtos.slice(antes, antes + (opcoes.imagensDoCatalogo ?? 0))
    dados.imagens.push(...imagensDosProdutos(gerados))
  }
  const diario = criarDiario()
  const controles = criarControles()
  const verificador = criarVerificador({ chave: chaves.chaveAssinatura, agoraMs })
  const agoraS = () => Math.floor(agoraMs() / 1000)
  const atualizacao = criarAtualizacao()
  const roteador = criarRoteador()
  const terminais = criarTerminais()
  const contexto = { dados, chaves, segredoJwt, controles, agoraS, FalhaHttp, terminais, diario, atualizacao }
  for (const area of AREAS) area.registrar(roteador, contexto)

  function autenticar(rota, req, caminho, corpo) {
    switch (rota.autenticacao) {
      case 'sha256': {
        const r = verificador.verificar({
          metodo: req.method,
          caminho,
          corpo,
          tipoConteudo: req.headers['content-type'],
          autorizacao: req.headers.authorization,
        })
        return r.ok ? { tipo: 'sha256', ok: true } : { tipo: 'sha256', ok: false, motivo: r.motivo }
      }
      case 'bearer': {
        const m = /^Bearer (.+)$/.exec(String(req.headers.authorization ?? ''))
        const jwt = m ? verificarJwt(m[1], segredoJwt, agoraS()) : null
        return jwt ? { tipo: 'bearer', ok: true, jwt } : { tipo: 'bearer', ok: false, motivo: 'Token inválido ou expirado.' }
      }
      default:
        // 'nenhum' and the routes that check credentials themselves (the token route)
        return { tipo: rota.autenticacao ?? 'nenhum', ok: true }
    }
  }

  async function atender(req, res) {
    const caminho = req.url ?? '/'
    const corpo = await lerCorpo(req)
    if (aplicarCors(req, res)) return
    const entrada = diario.registrar({
      metodo: req.method,
      caminho,
      cabecalhos: { ...req.headers },
      corpo: corpo.toString('utf8'),
      status: null,
      autenticacao: null,
    })
    res.on('finish', () => (entrada.status = res.statusCode))

    const injecao = controles.tomar(req.method, caminho, corpo.toString('utf8'))
    if (injecao) {
      entrada.injecao = injecao
      if (injecao.atrasoMs) await esperar(injecao.atrasoMs)
      if (injecao.derrubar) {
        entrada.status = 'derrubada'
        req.socket.destroy()
        return
      }
      if (injecao.texto !== undefined)
        return responder(res, { status: injecao.status ?? 200, texto: injecao.texto, tipo: injecao.tipo })
      if (injecao.status) return responder(res, { status: injecao.status, json: injecao.corpo })
    }

    const semQuery = caminho.split('?')[0]
    const achada = roteador.achar(req.method, semQuery)
    if (!achada) return responder(res, { status: 404, json: { error: 'Rota não encontrada: ' + semQuery } })
    const aut = autenticar(achada.rota, req, caminho, corpo)
    entrada.autenticacao = aut
    if (!aut.ok) return responder(res, { status: 401, json: { error: aut.motivo } })
    if (injecao?.derrubarDepois) {
      // The route commits its work; the answer is lost with the connection.
      try {
        await achada.rota.tratar(contextoDe(req, caminho, corpo, achada, aut))
      } catch {
        // a refusal is lost with the connection all the same
      }
      entrada.status = 'derrubada'
      req.socket.destroy()
      return
    }
    let atual = achada
    let resposta = await atual.rota.tratar(contextoDe(req, caminho, corpo, atual, aut, injecao))
    while (resposta === undefined) {
      atual = roteador.achar(req.method, semQuery, atual.indice)
      if (!atual) return responder(res, { status: 404, json: { error: 'Rota não encontrada: ' + semQuery } })
      const proxima = autenticar(atual.rota, req, caminho, corpo)
      if (!proxima.ok) return responder(res, { status: 401, json: { error: proxima.motivo } })
      resposta = await atual.rota.tratar(contextoDe(req, caminho, corpo, atual, proxima, injecao))
    }
    responder(res, resposta, {
      cortar: injecao?.cortarCorpo === true,
    })
  }

  function contextoDe(req, caminho, corpo, achada, aut, injecao = null) {
    return {
      req,
      injecao,
      metodo: req.method,
      caminho,
      url: new URL(caminho, 'http://simulador'),
      params: achada.params,
      cabecalho: (nome) => req.headers[nome.toLowerCase()],
      corpo,
      json() {
        try {
          return JSON.parse(corpo.toString('utf8'))
        } catch {
          throw new FalhaHttp(400, 'Corpo JSON inválido.')
        }
      },
      jwt: aut.jwt ?? null,
      ...contexto,
    }
  }

  const servidor = createServer((req, res) => {
    atender(req, res).catch((e) => {
      const status = e instanceof FalhaHttp ? e.status : 500
      if (!(e instanceof FalhaHttp)) console.error('simulador:', e)
      responder(res, { status, json: { error: e.message } })
    })
  })
  // Real-time socket: only tokens this simulator issued may connect. Later areas add
  // their events through `tempoReal`.
  const tempoReal = new ServidorTempoReal(servidor, {
    cors: { origin: (origem, ok) => ok(null, !origem || origemPermitida(origem)) },
  })
  // Every handshake is journaled (token and outcome) so tests can tell a fresh token; a
  // control refuses handshakes for a while, as a back office under maintenance would.
  const conexoes = []
  let recusarAte = 0
  tempoReal.use((socket, seguir) => {
    const token = socket.handshake.auth?.token
    const entrada = { token: typeof token === 'string' ? token : null, aceita: false, em: Date.now() }
    conexoes.push(entrada)
    if (Date.now() < recusarAte) return seguir(new Error('Tempo real indisponível.'))
    const jwt = verificarJwt(token, segredoJwt, agoraS())
    if (!jwt) return seguir(new Error('Token inválido ou expirado.'))
    socket.data.jwt = jwt
    entrada.aceita = true
    seguir()
  })
  // Areas announce their own events (a new notice) through the context.
  contexto.emitir = (evento, carga) => tempoReal.emit(evento, carga)
  const controleTempoReal = {
    conexoes: () => [...conexoes],
    conectados: () => tempoReal.of('/').sockets.size,
    emitir(evento, carga) {
      if (carga === undefined) tempoReal.emit(evento)
      else tempoReal.emit(evento, carga)
    },
    /** Puts every client out from the server side ("io server disconnect"). */
    derrubar() {
      tempoReal.disconnectSockets(true)
    },
    recusarPor(ms) {
      recusarAte = Date.now() + ms
    },
    limpar() {
      conexoes.length = 0
      recusarAte = 0
    },
  }

  await new Promise((ok, falha) => {
    servidor.once('error', falha)
    servidor.listen(porta, host, ok)
  })
  // Changes to the seeded records, as the back office's users would make them: the next
  // batch of every terminal carries them.
  function definicao(tabela) {
    const d = dados.tabelas.find((t) => t.item === tabela)
    if (!d) throw new Error('tabela sem definição na semente: ' + tabela)
    return d
  }
  // Every change is announced on the real-time socket, as the back office does.
  function alterar(tabela, linha) {
    const chave = chaveDe(definicao(tabela))
    const linhas = (dados.linhas[tabela] ??= [])
    const i = linhas.findIndex((l) => chave.every((c) => l[c] === linha[c]))
    if (i >= 0) linhas[i] = { ...linhas[i], ...linha }
    else linhas.push({ ...linha })
    tempoReal.emit('pdv_sync', { dados: true, tabela })
  }
  contexto.alterar = alterar
  function remover(tabela, filtro) {
    definicao(tabela)
    const linhas = dados.linhas[tabela] ?? []
    dados.linhas[tabela] = linhas.filter((l) => !Object.entries(filtro).every(([c, v]) => l[c] === v))
    tempoReal.emit('pdv_sync', { dados: true, tabela })
  }
  /** Adds or replaces a product picture (by product and file name); announced as a picture change. */
  function alterarImagem(entrada) {
    const i = dados.imagens.findIndex((e) => e.produto_id === entrada.produto_id && e.filename === entrada.filename)
    if (i >= 0) dados.imagens[i] = { ...dados.imagens[i], ...entrada }
    else dados.imagens.push({ ...entrada })
    tempoReal.emit('pdv_sync', { imagem: true })
  }
  function removerImagem(produtoId, filename) {
    dados.imagens = dados.imagens.filter((e) => !(e.produto_id === produtoId && e.filename === filename))
    tempoReal.emit('pdv_sync', { imagem: true })
  }

  const endereco = servidor.address()
  const url = `http://${host}:${endereco.port}`
  return {
    url,
    porta: endereco.port,
    diario,
    controles,
    dados,
    terminais,
    tempoReal,
    controleTempoReal,
    notificacoes: contexto.notificacoes,
    perfis: contexto.perfis,
    configuracoesPdv: () => contexto.configuracoesSalvas ?? [],
    /** The short lists the back office answers (storages, tables, channels…), for tests to change. */
    listasCurtas: contexto.listasCurtas,
    alterar,
    remover,
    alterarImagem,
    removerImagem,
    atualizacao,
    async parar() {
      tempoReal.close()
      servidor.closeAllConnections?.()
      await new Promise((ok) => servidor.close(() => ok()))
    },
  }
}
