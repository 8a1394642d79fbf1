// The back-office tokens the simulator issues: HS256 JWTs under a secret of its own
// (random per start unless a test fixes it). Only tokens it issued and that have not
// expired are accepted.
import { createHmac, timingSafeEqual } from 'node:crypto'

const b64url = (buf) => Buffer.from(buf).toString('base64url')

export function assinarJwt(payload, segredo) {
  const cabeca = b64url(JSON.stringify({ alg: 'HS256', typ: 'JWT' }))
  const corpo = b64url(JSON.stringify(payload))
  const sig = createHmac('sha256', segredo).update(`${cabeca}.${corpo}`).digest()
  return `${cabeca}.${corpo}.${b64url(sig)}`
}

/** The payload of a valid, unexpired token, or null. */
export function verificarJwt(token, segredo, agoraS) {
  const partes = String(token ?? '').split('.')
  if (partes.length !== 3) return null
  const [cabeca, corpo, sig] = partes
  let alg
  try {
    alg = JSON.parse(Buffer.from(cabeca, 'base64url').toString('utf8')).alg
  } catch {
    return null
  }
  if (alg !== 'HS256') return null
  const esperado = createHmac('sha256', segredo).update(`${cabeca}.${corpo}`).digest()
  const recebido = Buffer.from(sig, 'base64url')
  if (recebido.length !== esperado.length || !timingSafeEqual(recebido, esperado)) return null
  let payload
  try {
    payload = JSON.parse(Buffer.from(corpo, 'base64url').toString('utf8'))
  } catch {
    return null
  }
  if (typeof payload?.exp === 'number' && payload.exp <= agoraS) return null
  return payload
}
