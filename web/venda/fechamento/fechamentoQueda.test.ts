// The host killed (SIGKILL) at a random command of the closing's transaction: after a
// restart the sale is either wholly saved (outbox row with its supervisor record, local
// rows gone) or wholly open as before, and the database checks clean. Rounds:
// LUMENO_RODADAS_QUEDA (default 8).
import { mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { afterAll, describe, expect, it } from 'vitest'
import { esquecerBancoAberto, obterBanco, type Linha } from '../../dados/sql'
import { sessao } from '../../seguranca/sessao'
import { ajustes } from '../../shell/ajustes'
import { iniciarHostDeTeste } from '../../testes/hostDeTeste'
import { carregarSemente } from '../../testes/sementeDaVenda'
import { checkoutService } from '../busca/checkoutService'
import { vendaService } from '../ciclo'
import { itemService } from '../itens/itemService'
import { criarAba } from '../regrasCarrinho'
import { fechamentoVendaService } from './fechamentoVendaService'

const rodadas = Number(process.env.LUMENO_RODADAS_QUEDA ?? 8)
const operador = { email: 'demo@zelvor.dev', senha: 'demo1234', usuarioId: 1, empresaId: 1, nome: 'Demo', nivelId: 1, nivelNome: null, idioma: 'pt-BR', avatarUrl: null }

/** Commands inside the transaction are counted; at `corte` the host dies before answering. */
type Host = Awaited<ReturnType<typeof iniciarHostDeTeste>>

function instalar(h: Host, corte: number | null): void {
  esquecerBancoAberto()
  let dentro = -1
  ;(globalThis as Record<string, unknown>).__lumeno = {
    async invoke(nome: string, args?: unknown) {
      if (nome === 'transacao_iniciar') dentro = 0
      else if (dentro >= 0) dentro++
      if (corte !== null && dentro === corte) await h.parar()
      const r = await h.bruto(nome, args ?? {})
      if (!r.ok) throw r.valor
      return r.valor
    },
  }
}

describe('queda do host durante o fechamento', () => {
  const base = mkdtempSync(join(tmpdir(), 'lumeno-fechamento-queda-'))
  let h: Host | null = null
  afterAll(async () => {
    delete (globalThis as Record<string, unknown>).__lumeno
    await h?.parar()
    rmSync(base, { recursive: true, force: true })
  })

  it(`kill -9 em ${rodadas} pontos ao acaso: venda inteira ou ausente`, async () => {
    const figuras = { salvas: 0, abertas: 0, integridade: 0 }
    // No back office to reach: a saved sale's document stays in the outbox where it is checked.
    ajustes.baseApi = 'http://127.0.0.1:9'
    h = await iniciarHostDeTeste({ base })
    instalar(h, null)
    await carregarSemente()
    const db0 = await obterBanco()
    await db0.execute("INSERT INTO produtos (id, descricao, gtin, ativo, permitido_venda, unidade_id, tipo_produto, ncm_id) VALUES (200, 'Sabonete', '2000000000001', 1, 1, 1, 'P', '34011190')")
    await db0.execute('INSERT INTO produtos_empresa (id, produto_id, empresa_id) VALUES (200, 200, 1)')
    await db0.execute("INSERT INTO produtos_preco_venda (id, produto_empresa_id, tabela_id, valor, permitir_desconto) VALUES (200, 200, 1, '10.00', 1)")
    await db0.execute("INSERT INTO financeiro_caixa (hibrido_id, pdv_uuid, pdv_id, status, operador_id, data_abertura) VALUES (1, NULL, 1, 'A', 1, '2026-01-01T10:00:00.000Z')")
    const registro = { tipo: 'desconto', flag: 'desconto', requerenteId: 1, autorizadorId: 2, autorizador: 'Sup', meio: 'senha', em: '2026-01-01T00:00:00.000Z', detalhe: 'x' } as const
    for (let i = 0; i < rodadas; i++) {
      sessao.definir(operador)
      const r = await checkoutService.buscar('2000000000001')
      if (r.tipo !== 'um') throw new Error(r.tipo)
      const venda = await itemService.registrar(criarAba(1, await vendaService.iniciar({ cliente: null, vendedorId: null, cpfNota: null })), r.produto)
      const corte = 1 + Math.floor(Math.random() * 80)
      instalar(h, corte)
      await fechamentoVendaService
        .fechar(venda, { pagamentos: [{ tipo: 'dinheiro', valor: '10', moedaId: null, valorEfetivo: null, complemento: null }], ajustes: { desconto: '0', acrescimo: '0', frete: '0' }, liberacoes: [registro] })
        .catch(() => {})
      // a cut past the closing's last command leaves this host running: it goes before the next
      // one opens the same folder
      await h.parar()
      h = await iniciarHostDeTeste({ base })
      instalar(h, null)
      const db = await obterBanco()
      const local = await db.select<Linha>('SELECT status FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
      const itens = await db.select<Linha>('SELECT 1 FROM venda_itens WHERE hibrido_venda_id = $1', [venda.hibridoId])
      const fila = await db.select<Linha>("SELECT json FROM sincronizacao WHERE tipo = 'venda' AND referencia = $1", [venda.hibridoId])
      if (fila.length === 1) {
        expect([local.length, itens.length]).toEqual([0, 0])
        expect(JSON.parse(String(JSON.parse(String(fila[0].json)).dados)).liberacoes).toHaveLength(1)
        figuras.salvas++
      } else {
        expect(fila).toEqual([])
        expect([local.map((l) => l.status), itens.length]).toEqual([['andamento'], 1])
        figuras.abertas++
        await db.execute('DELETE FROM venda_itens WHERE hibrido_venda_id = $1', [venda.hibridoId])
        await db.execute('DELETE FROM vendas WHERE hibrido_id = $1', [venda.hibridoId])
      }
      expect(await db.select('PRAGMA integrity_check')).toEqual([{ integrity_check: 'ok' }])
      figuras.integridade++
    }
    await h.parar()
    h = null
    console.log(`fechamento sob kill -9: ${rodadas} rodadas, ${figuras.salvas} salvas inteiras, ${figuras.abertas} abertas como antes, integrity_check ok em ${figuras.integridade}`)
    expect(figuras.salvas + figuras.abertas).toBe(rodadas)
  }, 600000)
})
