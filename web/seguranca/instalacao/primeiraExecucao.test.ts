// The README's "First run" answers, taken from the README and walked against the simulator:
// the wizard's account signs in and registers the terminal under the name given, the
// operators sign in (the supervisor by card too) once its batches are in, the barcodes
// scan to the products named, and the step titles and home keys are the program's own.
import i18next from 'i18next'
import { beforeAll, describe, expect, it } from 'vitest'
import { lerPrimeiraExecucao } from '../../../tests/primeiraExecucao.mjs'
import { ddl } from '../../dados/ddl'
import { pdvStore } from '../../dados/pdv'
import { acesso } from '../../dados/sync/acesso'
import { download } from '../../dados/sync/download'
import { configuracaoPdvService } from '../../shell/configuracaoPdv/configuracaoPdvService'
import { registroParaSalvar } from '../../shell/configuracaoPdv/regras'
import { iniciarTraducoes } from '../../shell/i18n'
import { modulosInicio } from '../../shell/quadro/modulosInicio'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { balancaStore } from '../../venda/balanca'
import { checkoutService } from '../../venda/busca/checkoutService'
import { definirFonteDaSessao, erpAuth } from '../erpAuth'
import { localAuth } from '../localAuth'
import { documentosDoPdv, escolhasPadraoPdv, novoPdvPadrao } from './escolhas'
import { registroPdv } from './registroPdv'

const leiaMe = lerPrimeiraExecucao()

describe('the README\'s "First run"', () => {
  usarHostDeTeste()
  const sim = usarSimulador()

  beforeAll(async () => {
    iniciarTraducoes()
    await ddl.sincronizarEstrutura()
    definirFonteDaSessao(() => null)
  })

  it('names the wizard steps and the home keys as the program shows them', () => {
    const t = (k: string) => i18next.t(k, { lng: 'pt-BR' })
    expect(leiaMe.titulos).toEqual(['credenciais', 'empresa', 'nome', 'resumo'].map((p) => t('instalacao.' + p)))
    expect(leiaMe.teclasDoInicio).toEqual(modulosInicio.filter((m) => m.tecla).map((m) => ({ tecla: m.tecla, rotulo: t(m.rotulo) })))
  })

  it('the account of two companies is asked for the company it names', async () => {
    const { senha } = leiaMe.operadores.find((o) => o.email === leiaMe.contaDeDuasEmpresas)!
    const r = await erpAuth.autenticarInstalacao(leiaMe.contaDeDuasEmpresas, senha)
    expect(r.tipo).toBe('escolherEmpresa')
    const empresas = r.tipo === 'escolherEmpresa' ? r.empresas : []
    expect(empresas.map((e) => e.nomeresumido)).toContain(leiaMe.empresa)
  })

  it('the wizard account registers the terminal; its operators then sign in and its barcodes scan', async () => {
    expect(await erpAuth.autenticarInstalacao(leiaMe.conta.usuario, leiaMe.conta.senha)).toEqual({ tipo: 'ok' })
    const empresaId = erpAuth.empresaDoToken()!
    const listas = await configuracaoPdvService.listas(empresaId)
    const base = { ...novoPdvPadrao(empresaId), documentos: documentosDoPdv(listas.modelo_documento, erpAuth.paisDaEmpresa()) }
    const { documentos, tabelas, ...configuracao } = registroParaSalvar({ ...escolhasPadraoPdv(base, listas, erpAuth.padroesDaEmpresa()), apelido: leiaMe.nomeDoTerminal })
    const pdv = await registroPdv.registrarLiberado({ apelido: leiaMe.nomeDoTerminal, configuracao, documentos: documentos!, tabelas: tabelas! })
    expect(pdv.apelido).toBe(leiaMe.nomeDoTerminal)
    expect(await acesso.sincronizar()).toMatchObject({ tipo: 'atualizado' })
    await download.sincronizar()

    for (const o of leiaMe.operadores) {
      const u = await localAuth.autenticar(o.email, o.senha)
      expect(u.empresaId, o.email).toBe(empresaId)
      if (o.cartao) expect((await localAuth.autenticarPorCartao(o.cartao)).usuarioId, o.cartao).toBe(u.usuarioId)
      if (/^supervisor/.test(o.quem)) expect(u.nivelNome).toBe('Supervisor')
    }

    await pdvStore.carregar()
    await balancaStore.carregar()
    for (const { codigo, produto } of leiaMe.codigos) {
      const leitura = checkoutService.interpretar(codigo)!
      const peso = /([\d]+,\d+) kg/.exec(produto)?.[1]
      expect(Number(leitura.quantidade), codigo).toBe(peso ? Number(peso.replace(',', '.')) : 1)
      const r = await checkoutService.buscar(leitura.codigo)
      if (/asks which/.test(produto)) {
        expect(r.tipo, codigo).toBe('varios')
        continue
      }
      expect(r.tipo, codigo).toBe('um')
      if (r.tipo !== 'um') continue
      expect(produto.startsWith(r.produto.descricao + ','), `${codigo}: ${r.produto.descricao}`).toBe(true)
      const grade = /grade (.+)$/.exec(produto)?.[1]
      if (grade) expect(String(r.produto.grade ?? '').split(' · ').join(' '), codigo).toBe(grade)
    }
    expect(sim.dados.linhas.pdv.filter((p) => p.apelido === leiaMe.nomeDoTerminal)).toHaveLength(1)
    expect(leiaMe.codigos.map((c) => c.codigo)).toContain(leiaMe.primeiraVenda.codigo)
  })
})
