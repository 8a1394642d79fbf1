// The outbox dialog over the real outbox (test host's SQLite) and the simulator: a failed
// row is listed ahead of the rows that wait behind it, with its error, its attempts and
// its time in the company's zone (the machine runs on UTC, the shop in Manaus), and
// "Tentar agora" sends the queue again.
import { cleanup, fireEvent, render } from '@testing-library/react'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { reiniciarSincronizacao, sincronizacao } from '../../dados/sincronizacao'
import { executarEmTransacao, obterBanco } from '../../dados/sql'
import { definirFonteEmpresa } from '../fontesEmpresa'
import { iniciarTraducoes } from '../i18n'
import { ateComAct, usarDom, usarEventosDoDom } from '../../testes/domDeTeste'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { carregarSemente, linhasDaSemente } from '../../testes/sementeDaVenda'
import { usarSimulador } from '../../testes/simuladorDeTeste'

// Before any date is made: the process zone decides what "local" means below.
process.env.TZ = 'UTC'

const TOKEN = String(linhasDaSemente('pdv')[0].token)
const UPLOAD = `/general/pdv/${TOKEN}/upload/v2`

const porId = (id: string) => document.querySelector<HTMLElement>(`[data-testid="${id}"]`)!


describe('DialogoFilaEnvio', () => {
  usarDom()
  usarHostDeTeste()
  const sim = usarSimulador()
  // the dialog's primitives dispatch their own events on DOM nodes: they must be the DOM's events
  usarEventosDoDom()
  beforeAll(async () => {
    iniciarTraducoes()
    await carregarSemente()
  })
  beforeEach(async () => {
    reiniciarSincronizacao()
    const db = await obterBanco()
    await db.execute('DELETE FROM sincronizacao')
    await db.execute('UPDATE pdv SET token = $1', [TOKEN])
  })
  afterEach(() => {
    cleanup()
    sincronizacao.parar()
    definirFonteEmpresa(null)
  })

  it('a linha que falhou vem antes das que esperam; Tentar agora envia tudo e a lista esvazia', async () => {
    await executarEmTransacao(async (tx) => {
      await sincronizacao.enfileirar('login', 11, { usuario_id: 1, schema_info_id: 1, origem_login: 'pdv', empresa_id: 1, datacriacao: '2026-12-15T12:00:00.000Z' }, tx, 1)
      await sincronizacao.enfileirar('venda', 12, { pdv_uuid: 'v-fila-1', itens: [{ pdv_uuid: 'i-fila-1' }] }, tx, 1)
      await sincronizacao.enfileirar('financeiro_caixa', null, { pdv_uuid: 'c-fila-1' }, tx, 1)
    })
    sim.controles.injetar({ caminho: UPLOAD, status: 500, corpo: { error: true, msg: 'Banco do ERP fora do ar' } })
    await sincronizacao.enviarPendentes()
    // failed at 02:30 UTC on the 15th: 22:30 on the 14th in Manaus
    await (await obterBanco()).execute("UPDATE sincronizacao SET dataatualizacao = '2026-12-15T02:30:00.000Z' WHERE status = 'erro'")
    definirFonteEmpresa({ fuso: () => ({ nome: 'America/Manaus', deslocamento: '-04:00' }), subscribe: () => () => {} })

    // the UI kit's primitives decide at load whether there is a document: load them after the DOM is up
    const { DialogoFilaEnvio } = await import('./DialogoFilaEnvio')
    render(<DialogoFilaEnvio aberto aoFechar={() => {}} />)
    await ateComAct(() => document.querySelectorAll('[data-testid=item-fila]').length === 3)
    const itens = [...document.querySelectorAll<HTMLElement>('[data-testid=item-fila]')]
    expect(itens.map((i) => i.dataset.status)).toEqual(['erro', 'pendente', 'pendente'])
    expect(itens[0].textContent).toContain('Login do operador')
    expect(itens[0].textContent).toContain('registro 11')
    expect(itens[0].textContent).toContain('falhou')
    expect(itens[0].textContent).toContain('1 tentativa(s)')
    expect(itens[0].textContent).toContain('14/12/2026 22:30')
    expect(itens[0].querySelector('[data-testid=erro-fila]')?.textContent).toBe('Banco do ERP fora do ar')
    expect(itens[1].textContent).toContain('Venda')
    expect(itens[1].textContent).toContain('aguardando')
    expect(itens[1].textContent).not.toContain('tentativa')
    expect(itens[2].textContent).toContain('Caixa')
    expect(itens[2].textContent).not.toContain('registro')

    fireEvent.click(porId('tentar-agora'))
    await ateComAct(() => !!document.querySelector('[data-testid=fila-vazia]'))
    expect(porId('fila-vazia').textContent).toBe('Nada pendente: tudo já foi enviado.')
    expect((porId('tentar-agora') as HTMLButtonElement).disabled).toBe(true)
    expect(sim.diario.documentos().map((d) => d.tipo)).toEqual(['login', 'venda', 'financeiro_caixa'])
  }, 60000)
})
