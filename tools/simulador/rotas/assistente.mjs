// The back office's text assistant, answered deterministically so tests can name the
// result: rewriting (POST /general/gpt {texto, acao}) tidies the text — blanks folded,
// first letter upper-cased, a closing full stop — and then applies the instruction's own
// rule (shorter: the first sentence; emojis: a smile at the end); words inside braces are
// never touched. Dictation (POST /general/transcribe, multipart `file`) answers a text
// naming the file and its size, or an empty text for an empty recording.

const REGRAS = [
  [/curto/i, (t) => (t.match(/^.*?[.!?](\s|$)/)?.[0] ?? t).trim()],
  [/emoji/i, (t) => t + ' 🙂'],
  [/formal/i, (t) => t.replace(/\bvc\b/gi, 'você').replace(/\btb\b/gi, 'também')],
]

export function reescrever(texto, acao) {
  let t = String(texto ?? '').replace(/\s+/g, ' ').trim()
  if (!t) return ''
  t = t[0].toLocaleUpperCase('pt-BR') + t.slice(1)
  if (!/[.!?}]$/.test(t)) t += '.'
  const instrucao = String(acao ?? '').split('. IMPORTANTE')[0]
  for (const [padrao, regra] of REGRAS) if (padrao.test(instrucao)) t = regra(t)
  return t
}

function arquivoDoMultipart(corpo, tipo) {
  const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(String(tipo ?? ''))
  if (!m) return null
  const fronteira = Buffer.from('--' + (m[1] ?? m[2]).trim())
  let i = corpo.indexOf(fronteira)
  while (i >= 0) {
    const fim = corpo.indexOf(fronteira, i + fronteira.length)
    if (fim < 0) break
    const parte = corpo.subarray(i + fronteira.length, fim)
    const sep = parte.indexOf('\r\n\r\n')
    if (sep >= 0) {
      const cab = parte.subarray(0, sep).toString('utf8')
      if (/name="file"/.test(cab)) {
        const nome = /filename="([^"]*)"/.exec(cab)?.[1] ?? 'arquivo'
        return { nome, bytes: parte.length - sep - 4 - 2 }
      }
    }
    i = fim
  }
  return null
}

export function registrar(roteador) {
  roteador.adicionar({
    metodo: 'POST',
    caminho: '/general/gpt',
    autenticacao: 'bearer',
    tratar(ctx) {
      const { texto, acao } = ctx.json() ?? {}
      if (typeof texto !== 'string') return { status: 400, json: { error: 'Informe o texto.' } }
      return { status: 200, json: { texto: reescrever(texto, acao) } }
    },
  })

  roteador.adicionar({
    metodo: 'POST',
    caminho: '/general/transcribe',
    autenticacao: 'bearer',
    tratar(ctx) {
      const arquivo = arquivoDoMultipart(ctx.corpo, ctx.cabecalho('content-type'))
      if (!arquivo) return { status: 400, json: { error: 'Envie o áudio no campo file.' } }
      const texto = arquivo.bytes > 0 ? `Transcrição de ${arquivo.nome} (${arquivo.bytes} bytes)` : ''
      return { status: 200, json: { texto } }
    },
  })
}
