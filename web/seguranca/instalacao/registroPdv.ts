// Registers this terminal with the back office, already released. Nothing is stored
// locally until the answer carries the terminal's token.
import { clienteErp } from '../../dados/clienteErp'
import { pdvHelper, pdvStore, type RegistroPdv } from '../../dados/pdv'
import { dadosOuErro } from '../../dados/respostaApi'
import { tabelaExiste } from '../../dados/sql'
import type { DocumentoDoPdv, TabelaDoPdv } from '../../shell/configuracaoPdv'

export const CAMINHO_PDV_NOVO = '/general/pdv/new'

export const textosDoRegistro = {
  semApelido: 'Informe a identificação do PDV.',
  jaRegistrado: 'Este PDV já está registrado.',
  semEstrutura:
    'Estrutura do banco ainda não sincronizada. Verifique a conexão e reabra o aplicativo antes de registrar.',
  semToken: 'O servidor criou o PDV mas não devolveu o token. O cadastro não foi salvo — tente novamente.',
}

export interface PedidoDeRegistro {
  apelido: string
  configuracao: Record<string, unknown>
  /** As the terminal settings send them: model id and whether it is issued. */
  documentos: Pick<DocumentoDoPdv, 'modelo_documento_id' | 'ativo'>[]
  tabelas: TabelaDoPdv[]
}

async function registrarLiberado({ apelido, configuracao, documentos, tabelas }: PedidoDeRegistro): Promise<RegistroPdv> {
  const nome = String(apelido ?? '').trim()
  if (!nome) throw new Error(textosDoRegistro.semApelido)
  if (await pdvHelper.existe()) throw new Error(textosDoRegistro.jaRegistrado)
  if (!(await tabelaExiste('pdv'))) throw new Error(textosDoRegistro.semEstrutura)
  const corpo = { ...configuracao, apelido: nome, origem: 'D', documentos, tabelas }
  const resposta = dadosOuErro(await clienteErp.post<Record<string, unknown>>(CAMINHO_PDV_NOVO, corpo)) ?? {}
  const texto = (v: unknown) => (typeof v === 'string' && v.trim() ? v.trim() : null)
  const token = texto(resposta.token) ?? texto(resposta.token_pdv)
  if (!token) throw new Error(textosDoRegistro.semToken)
  const registro: RegistroPdv = { ...resposta, token, status: texto(resposta.status) ?? 'A', first_sinc: true }
  delete (registro as Record<string, unknown>).token_pdv
  await pdvStore.inserir(registro)
  await pdvStore.carregar()
  return registro
}

export const registroPdv = { registrarLiberado }
