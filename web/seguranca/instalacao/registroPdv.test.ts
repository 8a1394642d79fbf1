// Registering a new terminal against the simulator: nothing is stored until the answer
// carries the terminal's token, an expired installation sign-in is refused with its text
// and a new sign-in mends it, and the stored row is the released terminal.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { ddl } from '../../dados/ddl'
import { obterBanco } from '../../dados/sql'
import { registroParaSalvar } from '../../shell/configuracaoPdv/regras'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { definirFonteDaSessao, erpAuth } from '../erpAuth'
import { configuracaoPdvService } from '../../shell/configuracaoPdv/configuracaoPdvService'
import { documentosDoPdv, escolhasPadraoPdv, novoPdvPadrao } from './escolhas'
import { registroPdv, textosDoRegistro } from './registroPdv'
import { download } from '../../dados/sync/download'

describe('registro de um terminal novo', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  const linhas = async () => (await obterBanco()).select<Record<string, unknown>>('SELECT * FROM pdv')

  beforeAll(async () => {
    await ddl.sincronizarEstrutura()
    definirFonteDaSessao(() => null)
  })
  beforeEach(async () => {
    await (await obterBanco()).execute('DELETE FROM pdv')
    erpAuth.limpar()
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })

  async function pedido(apelido: string) {
    const l = await configuracaoPdvService.listas(1)
    const base = { ...novoPdvPadrao(1), documentos: documentosDoPdv(l.modelo_documento, erpAuth.paisDaEmpresa()) }
    const { documentos, tabelas, ...configuracao } = registroParaSalvar({ ...escolhasPadraoPdv(base, l, erpAuth.padroesDaEmpresa()), apelido })
    return { apelido, configuracao, documentos: documentos!, tabelas: tabelas! }
  }

  it('uma resposta sem token não grava nada e diz por quê', async () => {
    sim.controles.injetar({ caminho: '/general/pdv/new', status: 201, corpo: { id: 9, status: 'A' } })
    await expect(registroPdv.registrarLiberado(await pedido('CAIXA 09'))).rejects.toThrow(textosDoRegistro.semToken)
    expect(await linhas()).toEqual([])
  })

  it('o token da instalação vencido recusa com "Sem sessão"; entrar de novo resolve', async () => {
    // the lists were read while the sign-in was fresh; it is past its time by the conclusion
    const p = await pedido('CAIXA 10')
    sim.controles.validadeDoToken(1)
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
    await expect(registroPdv.registrarLiberado(p)).rejects.toThrow('Sem sessão — faça login novamente.')
    expect(await linhas()).toEqual([])
    expect(sim.diario.de('/general/pdv/new')).toHaveLength(0)
    sim.controles.validadeDoToken(3600)
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
    const r = await registroPdv.registrarLiberado(p)
    expect(r).toMatchObject({ apelido: 'CAIXA 10', status: 'A', first_sinc: true })
    const [linha] = await linhas()
    expect(linha).toMatchObject({ apelido: 'CAIXA 10', status: 'A', token: r.token })
    // the body the back office received is the prepared record
    const corpo = JSON.parse(sim.diario.de('/general/pdv/new')[0].corpo)
    expect(corpo).toMatchObject({ origem: 'D', modelo_pre_venda: 'nenhum', permitir_vendas: true, documentos: [{ modelo_documento_id: 2, ativo: false }, { modelo_documento_id: 3, ativo: true }, { modelo_documento_id: 4, ativo: false }] })
    expect(corpo.documentos[0]).not.toHaveProperty('n_modelo')
    await expect(registroPdv.registrarLiberado(await pedido('CAIXA 11'))).rejects.toThrow(textosDoRegistro.jaRegistrado)
  })

  it('the next data batch brings the new terminal a series of its own for each document turned on, and its price tables', async () => {
    const p = await pedido('CAIXA 12')
    p.documentos = p.documentos.map((d) => (d.modelo_documento_id === 2 ? { ...d, ativo: true } : d))
    // each series is numbered after the company's others of its model
    const proxima = (modelo: number) =>
      String(Math.max(0, ...sim.dados.linhas.serie_fiscal.filter((s) => s.empresa_id === 1 && s.modelo_documento_id === modelo).map((s) => Number(s.serie))) + 1)
    const esperadas = [[2, proxima(2), 0], [3, proxima(3), 0]]
    const r = await registroPdv.registrarLiberado(p)
    await download.sincronizar()
    const db = await obterBanco()
    const series = await db.select<{ id: number; modelo_documento_id: number; serie: string; documento: number }>(
      'SELECT id, modelo_documento_id, serie, documento FROM serie_fiscal WHERE pdv_id = $1 AND ativo = 1 ORDER BY modelo_documento_id',
      [r.id],
    )
    // the quote was left off
    expect(series.map((s) => [s.modelo_documento_id, s.serie, Number(s.documento)])).toEqual(esperadas)
    expect(series.every((s) => String(s.id) !== s.serie)).toBe(true)
    const tabelas = await db.select<{ tabela_id: number }>('SELECT tabela_id FROM pdv_tabelas_preco WHERE pdv_id = $1 AND permissao = 1', [r.id])
    expect(tabelas.map((t) => Number(t.tabela_id))).toEqual(p.tabelas.filter((t) => t.permissao).map((t) => t.tabela_id))
  })
})
