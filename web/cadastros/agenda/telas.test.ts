import { describe, expect, it } from 'vitest'
import { mascararHora } from './CampoHora'
import type { DiaExpediente } from './agendaService'
import { adicionarPeriodo, comAlteracoes, definirHora, diasExibidos, difere, lerSemana, marca, marcasDeVazios, marcasSemPeriodo, removerPeriodo } from './expediente/semana'
import { listaDeInteresses, marcasDoInteresse, nomeDoCliente, nomeDoVendedor } from './interesses/interessesService'
import { tempoDesde } from './interesses/TelaInteresses'
import { fimAntesDoInicio } from './paineis/ConclusaoCompromisso'
import { textoDitado } from './paineis/ditado'
import { diaDoFim, periodoDoBloqueio } from './paineis/FormularioBloqueio'
import { responsavelInicial } from './paineis/FormularioCompromisso'
import { iconeDoTipo } from './paineis/icones'
import { Calendar, MapPin, Monitor } from 'lucide-react'

describe('semana de trabalho', () => {
  it('horários HH:MM:SS viram HH:MM; ausentes ficam vazios; membros a mais seguem', () => {
    expect(lerSemana([{ dia_semana: 1, extra: 'x', periodos: [{ hora_inicio: '08:00:00', hora_fim: null, id: 3 }] }])).toEqual([
      { dia_semana: 1, extra: 'x', periodos: [{ hora_inicio: '08:00', hora_fim: '', id: 3 }] },
    ])
    expect(lerSemana(null)).toEqual([])
  })

  it('cartões na ordem de segunda a domingo, só dos dias enviados, com dia_semana numérico', () => {
    const semana = [0, '3', 5, 1].map((d) => ({ dia_semana: d, periodos: [] })) as DiaExpediente[]
    expect(diasExibidos(semana).map((d) => d.dia_semana)).toEqual([1, 5, 0])
  })

  const base: DiaExpediente[] = [{ dia_semana: 1, periodos: [{ hora_inicio: '08:00', hora_fim: '12:00' }] }]
  it('um período acrescentado e removido não deixa alteração; trocar um horário deixa', () => {
    expect(comAlteracoes(removerPeriodo(adicionarPeriodo(base, 1), 1, 1), base)).toBe(false)
    expect(comAlteracoes(definirHora(base, 1, 0, 'fim', '13:00'), base)).toBe(true)
    expect(comAlteracoes(definirHora(base, 1, 0, 'fim', '12:00'), base)).toBe(false)
  })

  it.each<[string, number, number, 'inicio' | 'fim', string, boolean]>([
    ['mesmo valor', 1, 0, 'inicio', '08:00', false],
    ['outro valor', 1, 0, 'fim', '12:30', true],
    ['período que a cópia salva não tem', 1, 1, 'inicio', '', true],
    ['dia que a cópia salva não tem', 2, 0, 'inicio', '08:00', true],
  ])('difere da salva: %s', (_, dia, p, campo, valor, esperado) => {
    expect(difere(base, dia, p, campo, valor)).toBe(esperado)
  })

  it('marcas de vazios; remover o primeiro de três marcados deixa as marcas dos outros nos seus campos', () => {
    let semana = [0, 1, 2].reduce((s) => adicionarPeriodo(s, 0), [{ dia_semana: 0, periodos: [] }, ...base] as DiaExpediente[])
    semana = definirHora(semana, 0, 1, 'inicio', '14:00')
    const marcas = marcasDeVazios(semana)
    expect([...marcas].sort()).toEqual(['0:0:fim', '0:0:inicio', '0:1:fim', '0:2:fim', '0:2:inicio'])
    expect([...marcasSemPeriodo(marcas, 0, 0)].sort()).toEqual(['0:0:fim', '0:1:fim', '0:1:inicio'])
    // another day's marks stay where they are
    expect([...marcasSemPeriodo(new Set([marca(1, 2, 'fim')]), 0, 0)]).toEqual(['1:2:fim'])
  })
})

describe('painéis', () => {
  it.each<[string, string, unknown, { id: number; descricao: string; default?: boolean }[], string]>([
    ['novo: o padrão da lista', '', undefined, [{ id: 1, descricao: 'A' }, { id: 2, descricao: 'B', default: true }], '2'],
    ['sem padrão na lista: vazio', '', undefined, [{ id: 1, descricao: 'A' }], ''],
    ['edição: o responsável do próprio compromisso, não o padrão', '2', 7, [{ id: 2, descricao: 'B', default: true }], '7'],
    ['edição sem responsável no compromisso: o padrão', '', null, [{ id: 2, descricao: 'B', default: true }], '2'],
    ['escolha já feita fica', '5', undefined, [{ id: 2, descricao: 'B', default: true }], '5'],
  ])('responsável: %s', (_, atual, doCompromisso, lista, esperado) => {
    expect(responsavelInicial(atual, doCompromisso, lista)).toBe(esperado)
  })

  it('bloqueio que termina em 00:00 vai até a meia-noite do dia seguinte', () => {
    const dia = new Date(2026, 11, 31)
    expect(diaDoFim(dia, '00:00').getDate()).toBe(1)
    const p = periodoDoBloqueio(dia, '23:30', '00:00')!
    expect(p.inicio).toMatch(/^2026-12-31T23:30:00[+-]\d\d:\d\d$/)
    expect(p.fim).toMatch(/^2027-01-01T00:00:00[+-]\d\d:\d\d$/)
    expect(periodoDoBloqueio(dia, '10:00', '09:30')).toBeNull()
    expect(periodoDoBloqueio(dia, '10:00', '10:00')).toBeNull()
  })

  it.each<[string, string, boolean]>([
    ['09:00', '08:59', true],
    ['09:00', '09:00', false],
    ['09:00', '', false],
    ['', '08:00', false],
  ])('conclusão %s–%s: fim antes do início = %s', (ini, fim, esperado) => {
    expect(fimAntesDoInicio(ini, fim)).toBe(esperado)
  })

  it.each<[string, string, [string, boolean][], string]>([
    ['primeira palavra e depois a frase: sem repetir', '', [['reunião', false]], 'reunião'],
    ['a frase inteira já final', '', [['reunião com fornecedor', true]], 'reunião com fornecedor'],
    ['texto anterior, espaços do fim tirados', 'Inventário  ', [['anual', false]], 'Inventário anual'],
    ['duas frases finais e uma em curso', '', [['uma', true], ['duas', true], ['tr', false]], 'uma duas tr'],
    ['nada ouvido ainda', 'Base', [], 'Base'],
  ])('ditado: %s', (_, base, trechos, esperado) => {
    expect(textoDitado(base, trechos.map(([texto, final]) => ({ texto, final })))).toBe(esperado)
  })

  it.each<[string | null | undefined, unknown]>([
    ['important_devices', Monitor],
    ['map', MapPin],
    ['desconhecido', Calendar],
    [null, Calendar],
    ['constructor', Calendar],
  ])('ícone de %j', (nome, icone) => {
    expect(iconeDoTipo(nome)).toBe(icone)
  })

  it.each<[string, string]>([
    ['0830', '08:30'],
    ['8', '8'],
    ['083', '08:3'],
    ['08:30:00', '08:30'],
    ['ab12cd', '12'],
  ])('hora digitada %j mostra %j', (digitado, visto) => {
    expect(mascararHora(digitado)).toBe(visto)
  })
})

describe('fila de interesse', () => {
  it.each<[string, unknown, unknown, { comSaldo: boolean; primeiro: boolean; urgente: boolean }]>([
    ['1º sem saldo: nenhum selo', 1, 0, { comSaldo: false, primeiro: true, urgente: false }],
    ['2º com saldo 5: oportunidade', 2, 5, { comSaldo: true, primeiro: false, urgente: false }],
    ['1º com saldo (posição em texto): urgente', '1', 2, { comSaldo: true, primeiro: true, urgente: true }],
    ['saldo negativo não é oportunidade', 3, -1, { comSaldo: false, primeiro: false, urgente: false }],
  ])('%s', (_, posicao, saldo, esperado) => {
    expect(marcasDoInteresse({ posicao: posicao as number, saldo: saldo as number })).toEqual(esperado)
  })
  it('sem nome: # e o id; vendedor em branco: —; resposta que não é lista: vazia; data ilegível: nada', () => {
    expect(nomeDoCliente({ nome_cliente: null, cliente_id: 42 })).toBe('#42')
    expect(nomeDoCliente({ nome_cliente: 'ANA', cliente_id: 42 })).toBe('ANA')
    expect(nomeDoVendedor('   ')).toBe('—')
    expect(nomeDoVendedor('  JOSÉ ')).toBe('JOSÉ')
    expect(listaDeInteresses({ erro: 1 })).toEqual([])
    expect(tempoDesde('ontem?')).toBe('')
    expect(tempoDesde('2026-12-13T10:00:00Z', new Date('2026-12-16T10:00:00Z'))).toBe('há 3 dias')
  })
})
