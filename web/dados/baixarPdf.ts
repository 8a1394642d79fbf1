// Documents the back office renders as PDF, kept in memory and handed back as a local address.
import { erpAuth } from '../seguranca/erpAuth'
import { clienteHttp } from './clienteHttp'

const SEM_DOCUMENTO = 'Não foi possível gerar o documento.'

export async function baixarPdf(caminho: string, headers: Record<string, string>, corpo?: unknown): Promise<string> {
  const token = await erpAuth.obterToken()
  const r = await clienteHttp.fetchRaw(caminho, {
    method: corpo !== undefined ? 'POST' : 'GET',
    auth: { tipo: 'bearer', token },
    headers,
    body: corpo,
  })
  if (!r.ok) {
    let texto = ''
    try {
      texto = await r.text()
    } catch {
      texto = ''
    }
    throw new Error(texto.trim() ? texto : SEM_DOCUMENTO)
  }
  const bytes = await r.arrayBuffer()
  return URL.createObjectURL(new Blob([bytes], { type: 'application/pdf' }))
}
