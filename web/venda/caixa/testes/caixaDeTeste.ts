// A register open on both sides for the tests of movements and closing: the back office
// holds it with its id and the local row already knows that id, as after the first data
// download that followed an opening.
import { obterBanco } from '../../../dados/sql'
import { sessao } from '../../../seguranca/sessao'
import { definirFonteDaSessao } from '../../../seguranca/erpAuth'
import type { Simulador } from '../../../../tools/simulador/simulador.mjs'

export const OPERADOR = {
  email: 'demo@zelvor.dev',
  senha: 'demo1234',
  usuarioId: 1,
  empresaId: 1,
  nome: 'Demo',
  nivelId: 1,
  nivelNome: null,
  idioma: 'pt-BR',
  avatarUrl: null,
}

export function entrarComoOperador(): void {
  definirFonteDaSessao(() => ({ email: OPERADOR.email, senha: OPERADOR.senha }))
  sessao.definir(OPERADOR)
}

let contador = 0

export async function caixaAbertoNosDois(sim: Simulador, saldoAbertura = '100.00'): Promise<{ id: number; hibridoId: number; pdvUuid: string }> {
  const pdvUuid = `caixa-teste-${process.pid}-${++contador}`
  const dataAbertura = new Date(Date.now() - 3_600_000).toISOString()
  const servidor = sim.dados.caixas.definir(1, {
    pdv_uuid: pdvUuid,
    empresa_id: 1,
    operador_id: 1,
    status: 'A',
    saldo_abertura: saldoAbertura,
    data_abertura: dataAbertura,
    inf_caixa: '',
    inf_conferencia: '',
  })
  const db = await obterBanco()
  const r = await db.execute(
    "INSERT INTO financeiro_caixa (pdv_uuid, id, empresa_id, pdv_id, operador_id, data_abertura, saldo_abertura, conferido, status, inf_caixa, inf_conferencia) VALUES ($1, $2, 1, 1, 1, $3, $4, 0, 'A', '', '')",
    [pdvUuid, servidor.id, dataAbertura, saldoAbertura],
  )
  return { id: Number(servidor.id), hibridoId: Number(r.lastInsertId), pdvUuid }
}
