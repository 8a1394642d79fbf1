// The home's sync rows on a machine whose clock is UTC while the company sells in Manaus
// (UTC-4): a completion or a send at 02:30 UTC on the 15th is 22:30 on the 14th for the
// shop, and that is what the rows say.
import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import { definirFonteEmpresa } from '../fontesEmpresa'
import { iniciarTraducoes } from '../i18n'
import { dataDaEmpresa } from '../useDataEmpresa'
import { linhaDaFila, linhaDaParte, type EstadoParteSync } from './estadoSync'

// Before any date is made: the process zone decides what "local" means below.
process.env.TZ = 'UTC'

const instante = '2026-12-15T02:30:00.000Z'
const parte = (p: Partial<EstadoParteSync>): EstadoParteSync => ({ rodando: false, falhou: false, ultimaConclusao: null, ...p })

describe("linhas de sincronização do início no fuso da empresa", () => {
  let t: (chave: string, opcoes?: Record<string, unknown>) => string
  beforeAll(() => {
    t = iniciarTraducoes().t as typeof t
  })
  afterEach(() => definirFonteEmpresa(null))

  const comFuso = (nome: string | null) => {
    definirFonteEmpresa({ fuso: () => (nome ? { nome, deslocamento: null } : null), subscribe: () => () => {} })
    return dataDaEmpresa()
  }

  it.each([
    ['America/Manaus', parte({ ultimaConclusao: instante }), ['ok', 'Sincronizado · 14/12/2026 22:30']],
    ['America/Manaus', parte({ ultimaConclusao: instante, falhou: true }), ['erro', 'Sincronizado · 14/12/2026 22:30']],
    // the company's zone not known yet: the machine's time
    [null, parte({ ultimaConclusao: instante }), ['ok', 'Sincronizado · 15/12/2026 02:30']],
    ['America/Manaus', parte({ rodando: true, feitos: 3, total: 10, ultimaConclusao: instante }), ['rodando', 'Sincronizando… 3/10']],
    ['America/Manaus', parte({}), ['nada', 'Ainda não sincronizado']],
  ] as const)('dados/imagens em %s: %o', (fuso, p, esperado) => {
    expect(linhaDaParte(p, t, comFuso(fuso))).toEqual(esperado)
  })

  it.each([
    ['America/Manaus', { rodando: false, ultimoEnvioEm: instante }, { pendentes: 0, comErro: 0, ultimoErro: null }, ['ok', 'Sincronizado · 22:30']],
    [null, { rodando: false, ultimoEnvioEm: instante }, { pendentes: 0, comErro: 0, ultimoErro: null }, ['ok', 'Sincronizado · 02:30']],
    ['America/Manaus', { rodando: false, ultimoEnvioEm: null }, null, ['ok', 'Nada a enviar']],
    ['America/Manaus', { rodando: true, ultimoEnvioEm: instante }, { pendentes: 2, comErro: 0, ultimoErro: null }, ['rodando', 'Enviando… 2 na fila']],
    ['America/Manaus', { rodando: false, ultimoEnvioEm: instante }, { pendentes: 1, comErro: 1, ultimoErro: 'HTTP 500' }, ['erro', '2 na fila · falhou · HTTP 500']],
    ['America/Manaus', { rodando: false, ultimoEnvioEm: instante }, { pendentes: 3, comErro: 0, ultimoErro: null }, ['aviso', '3 a enviar']],
  ] as const)('envio em %s: %o %o', (fuso, estado, resumo, esperado) => {
    expect(linhaDaFila(estado, resumo, t, comFuso(fuso))).toEqual(esperado)
  })
})
