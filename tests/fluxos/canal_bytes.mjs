// Byte arguments through the real channel: a Uint8Array or an array of numbers goes as
// the body of a request to the application origin, the answer is the same as through
// the message handler, the argument rules still hold, and the request is refused
// without this run's token. Also: hostile messages refused while the host keeps answering.
import { readFileSync } from 'node:fs'
import { dirname, join } from 'node:path'
import { ate, igual } from '../ambiente.mjs'

const casos = []
const caso = (nome, fn) => casos.push({ nome, fn })
let amb
let base

// Runs fn (an async function body that gets `invoke`) in the page; answers its value
// or {erro} when it throws.
const naPagina = (corpo) =>
  amb.scriptAssincrono(`
    const invoke = window.__lumeno.invoke
    ;(async () => { ${corpo} })().then((v) => feito(v), (e) => feito({ erro: String(e && e.message !== undefined ? e.message : e) }))`)

caso('1 MiB como Uint8Array e como lista de números chega inteiro ao arquivo', async () => {
  const r = await naPagina(`
    const n = 1 << 20
    const u = new Uint8Array(n)
    for (let i = 0; i < n; i++) u[i] = (i * 7 + (i >> 11)) & 255
    await invoke('img_salvar', { produtoId: 1, arquivo: 'u8.bin', bytes: u })
    await invoke('img_salvar', { produtoId: 1, arquivo: 'lista.bin', bytes: Array.from(u) })
    return { lidos: (await invoke('img_ler', { produtoId: 1, arquivo: 'u8.bin' })).length }`)
  igual(r, { lidos: Math.ceil((1 << 20) / 3) * 4 }, 'base64 de 1 MiB')
  const u8 = readFileSync(join(base, 'img/00000001/u8.bin'))
  const lista = readFileSync(join(base, 'img/00000001/lista.bin'))
  igual(u8.length, 1 << 20, 'tamanho')
  igual(u8.equals(lista), true, 'mesmos bytes pelas duas formas')
  let certo = true
  for (let i = 0; i < u8.length; i++) if (u8[i] !== ((i * 7 + (i >> 11)) & 255)) certo = false
  igual(certo, true, 'conteúdo')
})

caso('as regras dos argumentos valem igual pelo corpo', async () => {
  const tabela = [
    // A number outside 0..255 is not a byte list: the message path answers the rule's text.
    [`invoke('img_salvar', { produtoId: 1, arquivo: 'x.bin', bytes: [1, 300] })`,
      { erro: 'invalid args `bytes` for command `img_salvar`: invalid value: integer `300`, expected u8' }],
    [`invoke('img_salvar', { produtoId: '1', arquivo: 'x.bin', bytes: new Uint8Array([1]) })`,
      { erro: 'invalid args `produtoId` for command `img_salvar`: invalid type: string "1", expected i64' }],
    [`invoke('img_salvar', { produtoId: 1, bytes: new Uint8Array([1]) })`,
      { erro: 'invalid args `arquivo` for command `img_salvar`: command img_salvar missing required key arquivo' }],
    [`invoke('img_salvar', { produtoId: 1, arquivo: 'a.parcial', bytes: new Uint8Array([1]) })`,
      { erro: 'nome de arquivo recusado: "a.parcial"' }],
    [`invoke('execute_sql_gz', { gz: new Uint8Array([1, 2, 3]) })`, { erro: 'gunzip: invalid gzip header' }],
    [`invoke('imprimir_bytes', { impressora: '', bytes: new Uint8Array([27, 64]) })`, { erro: 'impressora não informada' }],
    [`invoke('img_salvar', { produtoId: 2, arquivo: 'vazio.bin', bytes: new Uint8Array(0) })`, null],
  ]
  for (const [chamada, esperado] of tabela) igual(await naPagina(`return await ${chamada}`), esperado, chamada)
})

caso('o lote gzip pelo corpo roda no banco do terminal', async () => {
  const r = await naPagina(`
    const texto = 'CREATE TABLE IF NOT EXISTS bytes_e2e(v); INSERT INTO bytes_e2e VALUES (1), (2);'
    const gz = new Uint8Array(await new Response(new Blob([texto]).stream().pipeThrough(new CompressionStream('gzip'))).arrayBuffer())
    const db = await invoke('database_url', {})
    await invoke('plugin:sql|load', { db })
    await invoke('execute_sql_gz', { gz })
    return await invoke('plugin:sql|select', { db, query: 'SELECT count(*) AS n FROM bytes_e2e', values: [] })`)
  igual(r, [{ n: 2 }], 'linhas do lote')
})

caso('um pedido ao canal sem o token, sem chamada ou com GET é recusado', async () => {
  const r = await naPagina(`
    const tentar = (init) => fetch('/__canal', init).then(async (x) => x.status + ' ' + await x.text(), (e) => 'falhou')
    const chamada = (t) => encodeURIComponent(JSON.stringify({ t, cmd: 'img_salvar', args: { produtoId: 3, arquivo: 'z.bin' }, corpo: 'bytes' }))
    return [
      await tentar({ method: 'POST', body: new Uint8Array([1]), headers: { 'X-Lumeno-Chamada': chamada('outro') } }),
      await tentar({ method: 'POST', body: new Uint8Array([1]) }),
      await tentar({ method: 'GET' }),
    ]`)
  igual(r, ['403 mensagem do canal recusada', '403 mensagem do canal inválida: sem chamada', '403 mensagem do canal inválida: sem chamada'], 'recusas')
  igual(await amb.invocar('img_listar', { produtoId: 3 }), { ok: true, valor: [] }, 'nada gravado')
})

caso('mensagens aninhadas fundo demais são recusadas e o host segue respondendo', async () => {
  const r = await naPagina(`
    const h = window.webkit.messageHandlers.lumeno
    const fundo = '['.repeat(100000) + ']'.repeat(100000)
    return await h.postMessage('{"t":"x","cmd":"md5_hex","args":{"text":' + fundo + '}}').then(() => 'respondeu', (e) => String(e.message))`)
  igual(r, 'mensagem do canal inválida: aninhada além de 128 níveis', 'recusa')
  igual(await amb.invocar('md5_hex', { text: 'a' }), { ok: true, valor: '0cc175b9c0f1b6a831c399e269772661' }, 'depois')
})

export default {
  async preparar(ambiente) {
    amb = ambiente
    const programa = amb.instalacao('pdv')
    base = dirname(programa)
    await amb.sessao(programa)
    await ate(() => amb.script('return !!window.__lumeno && document.readyState === "complete"'), 20000, 'canal pronto')
  },
  casos,
}
