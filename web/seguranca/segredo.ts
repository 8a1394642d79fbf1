// Passwords remembered in conf.ini never sit there in the clear: the host enciphers them
// with its disk key ("enc:v1:" + its text). Older files held plain base64, still read.
import { dentroDoApp, invocar } from '../shell/host'
import { logger } from '../shell/logger'
import { textoDoErro } from '../dados/sql'

export const prefixoCifrado = 'enc:v1:'

function deBase64Utf8(valor: string): string {
  try {
    const binario = atob(valor.trim())
    const bytes = Uint8Array.from(binario, (c) => c.charCodeAt(0))
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes)
  } catch {
    return ''
  }
}

export const segredo = {
  async cifrar(senha: string): Promise<string> {
    if (!senha || !dentroDoApp()) return ''
    try {
      return prefixoCifrado + (await invocar<string>('segredo_cifrar', { texto: senha }))
    } catch (e) {
      void logger.general('segredo.cifrar', textoDoErro(e))
      return ''
    }
  },

  async decifrar(valor: string): Promise<string> {
    if (!valor) return ''
    if (valor.startsWith(prefixoCifrado)) {
      if (!dentroDoApp()) return ''
      let texto = ''
      try {
        texto = String((await invocar<string>('segredo_decifrar', { cifrado: valor.slice(prefixoCifrado.length) })) ?? '')
      } catch {
        texto = ''
      }
      if (texto === '') void logger.general('segredo.decifrar', 'senha ilegível — descartada')
      return texto
    }
    return deBase64Utf8(valor)
  },
}
