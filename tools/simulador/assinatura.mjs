// Checks the terminal's signed Authorization value: the HMAC-SHA256, under the signing key
// the terminal was built with, of six lines (key id, method, path with query as sent,
// timestamp, nonce, body hash). A value is accepted once: its nonce is remembered for as
// long as its timestamp stays inside the window, so a captured header cannot be replayed.
import { createHash, createHmac, timingSafeEqual } from 'node:crypto'

const FORMATO = /^HMAC key_id=([^,\s]+), ts=(\d{1,12}), nonce=([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}), sig=([0-9a-f]{64})$/

export const ID_DA_CHAVE = 'pdv'

export function hashDoCorpo(corpo) {
  return createHash('sha256').update(corpo ?? Buffer.alloc(0)).digest('hex')
}

export function textoAssinado({ metodo, caminho, ts, nonce, corpoHash }) {
  return [ID_DA_CHAVE, String(metodo).toUpperCase(), caminho, String(ts), nonce, corpoHash].join('\n')
}

/**
 * `chave`: the signing key bytes; `janelaS`: how far the timestamp may be from the
 * simulator's clock, either way; `agoraMs`: the clock (injectable for tests).
 */
export function criarVerificador({ chave, janelaS = 300, agoraMs = () => Date.now() }) {
  const vistos = new Map() // nonce → ts

  function esquecerVencidos(agoraS) {
    for (const [nonce, ts] of vistos) if (Math.abs(agoraS - ts) > janelaS) vistos.delete(nonce)
  }

  /**
   * A form body is signed as the empty text (the terminal cannot see the multipart bytes
   * the browser will build), so it is checked that way here too.
   */
  function verificar({ metodo, caminho, corpo, tipoConteudo, autorizacao }) {
    const m = FORMATO.exec(String(autorizacao ?? ''))
    if (!m) return { ok: false, motivo: 'Assinatura ausente ou malformada.' }
    const [, idChave, tsTexto, nonce, sig] = m
    if (idChave !== ID_DA_CHAVE) return { ok: false, motivo: 'Chave de assinatura desconhecida.' }
    const ts = Number(tsTexto)
    const agoraS = Math.floor(agoraMs() / 1000)
    if (Math.abs(agoraS - ts) > janelaS) return { ok: false, motivo: 'Assinatura fora da janela de tempo.' }
    const multipart = /^multipart\/form-data/i.test(String(tipoConteudo ?? ''))
    const corpoHash = hashDoCorpo(multipart ? Buffer.alloc(0) : corpo)
    const esperado = createHmac('sha256', chave).update(textoAssinado({ metodo, caminho, ts: tsTexto, nonce, corpoHash }), 'utf8').digest()
    const recebido = Buffer.from(sig, 'hex')
    if (recebido.length !== esperado.length || !timingSafeEqual(recebido, esperado))
      return { ok: false, motivo: 'Assinatura inválida.' }
    esquecerVencidos(agoraS)
    if (vistos.has(nonce)) return { ok: false, motivo: 'Assinatura repetida.' }
    vistos.set(nonce, ts)
    return { ok: true }
  }

  return { verificar }
}
