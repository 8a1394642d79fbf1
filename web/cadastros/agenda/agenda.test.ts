import { beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { erpAuth } from '../../seguranca/erpAuth'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { agendaService, corpoDoCompromisso, corpoDoExpediente, duracaoEmMinutos, normalizarAgenda, pipelineService, type Slot } from './agendaService'
import { atrasado, diasDoMes, dicaDoDia, formatarMinutos, juntarSlots, outroMes, resumoDoDia, slotsExibidos, tocarSelecao } from './calendario'

const livre = (inicio: string, fim: string): Slot => ({ inicio, fim, tipo: 'livre' })
const tarefa = (inicio: string, fim: string, id: number, status = 'aberta'): Slot => ({
  inicio,
  fim,
  tipo: 'ocupado',
  tarefa: { id, cliente: 'C', tipo: 'Visita', titulo: null, status, observacao: null, conclusao: null, empresa: null, horario_execucao_inicial: null, horario_execucao_final: null, tempo_execucao: null },
})
const bloq = (inicio: string, fim: string, id: number): Slot => ({ inicio, fim, tipo: 'bloqueado', bloqueio: { id, motivo: 'M', status: 'ativo' } })

describe('leitura do mês', () => {
  it.each<[string, unknown, unknown]>([
    ['resposta que não é lista: nenhum dia', { data: '2026-12-01' }, []],
    ['dia sem slots: dia vazio', [{ data: '2026-12-01' }], [{ data: '2026-12-01', slots: [] }]],
    ['slot sem tipo é livre; horários ausentes ficam vazios', [{ data: 'd', slots: [{}] }], [{ data: 'd', slots: [{ inicio: '', fim: '', tipo: 'livre' }] }]],
  ])('%s', (_, resposta, esperado) => {
    expect(normalizarAgenda(resposta)).toEqual(esperado)
  })

  it('compromisso vence tarefa; sem status é "aberta"; execução de execucao_* antes dos horario_*; ícone ausente fica ausente', () => {
    const [dia] = normalizarAgenda([
      {
        data: 'd',
        slots: [
          { inicio: '09:00', fim: '09:30', tipo: 'ocupado', compromisso: { id: '7', cliente: 'ANA', execucao_inicio: 'a', horario_execucao_inicial: 'x', horario_execucao_final: 'y' }, tarefa: { id: 8, cliente: 'OUTRO' } },
          { inicio: '09:30', fim: '10:00', tipo: 'ocupado', tarefa: { id: 9, icone: 'phone', status: 'concluido' } },
          { inicio: '10:00', fim: '10:30', tipo: 'bloqueado', bloqueio: { id: 3, motivo: 'Almoço', extra: 1 } },
        ],
      },
    ])
    expect(dia.slots[0].tarefa).toEqual({
      id: 7,
      cliente: 'ANA',
      tipo: '',
      titulo: null,
      status: 'aberta',
      observacao: null,
      conclusao: null,
      empresa: null,
      horario_execucao_inicial: 'a',
      horario_execucao_final: 'y',
      tempo_execucao: null,
    })
    expect(dia.slots[0].tarefa).not.toHaveProperty('icone')
    expect(dia.slots[1].tarefa).toMatchObject({ id: 9, cliente: '', icone: 'phone', status: 'concluido' })
    expect(dia.slots[2]).toEqual({ inicio: '10:00', fim: '10:30', tipo: 'bloqueado', bloqueio: { id: 3, motivo: 'Almoço', extra: 1 } })
    expect(dia.slots[2]).not.toHaveProperty('tarefa')
  })
})

describe('corpo do compromisso', () => {
  it.each<[string, string, string | undefined, number]>([
    ['sem fim', '09:00', undefined, 30],
    ['fim vazio', '09:00', '', 30],
    ['fim igual ao início', '09:00', '09:00', 30],
    ['fim antes do início', '10:00', '09:30', 30],
    ['09:00 a 10:30', '09:00', '10:30', 90],
  ])('duração: %s', (_, ini, fim, min) => {
    expect(duracaoEmMinutos(ini, fim)).toBe(min)
  })

  it('membros na ordem, início com o fuso da máquina, sem pessoa quando zero, observação vazia como null', () => {
    const corpo = corpoDoCompromisso({ tipoId: 2, data: '2026-12-16', horaInicio: '09:00', responsavelId: 1, observacao: '', pessoaId: 0 })
    expect(Object.keys(corpo)).toEqual(['tipo_id', 'inicio', 'duracao_estimada', 'observacao', 'responsavel_id', 'notificar_whatsapp'])
    expect(corpo.inicio).toMatch(/^2026-12-16T09:00:00[+-]\d{2}:\d{2}$/)
    expect(corpo).toMatchObject({ duracao_estimada: 30, observacao: null, notificar_whatsapp: false })
    const comPessoa = corpoDoCompromisso({ tipoId: 2, data: new Date(2026, 11, 16), horaInicio: '09:00', horaFim: '10:30', responsavelId: 1, pessoaId: 5, observacao: 'x' })
    expect(Object.keys(comPessoa).at(-1)).toBe('pessoa_id')
    expect(comPessoa).toMatchObject({ pessoa_id: 5, duracao_estimada: 90, observacao: 'x' })
    expect(corpoDoCompromisso({ tipoId: 1, data: 'não é data', horaInicio: '09:00', responsavelId: 1 }).inicio).toBe('')
  })

  it('semana: só os períodos com os dois horários, dia após dia', () => {
    expect(
      corpoDoExpediente([
        { dia_semana: 1, periodos: [{ hora_inicio: '08:00', hora_fim: '12:00' }, { hora_inicio: '13:00', hora_fim: '' }] },
        { dia_semana: 0, periodos: [] },
        { dia_semana: 2, periodos: [{ hora_inicio: '', hora_fim: '' }, { hora_inicio: '18:00', hora_fim: '09:00', extra: 1 }] },
      ]),
    ).toEqual({
      expediente: [
        { dia_semana: 1, hora_inicio: '08:00', hora_fim: '12:00' },
        { dia_semana: 2, hora_inicio: '18:00', hora_fim: '09:00' },
      ],
    })
  })
})

describe('o dia no calendário', () => {
  const hoje = '2026-12-16'
  it('dia futuro com dois livres e um compromisso: 1 comp., 2 livre, dica', () => {
    const r = resumoDoDia({ data: '2026-12-17', slots: [livre('09:00', '09:30'), tarefa('09:30', '10:00', 1), livre('10:00', '10:30')] }, '2026-12-17', hoje)
    expect(r).toEqual({ livres: 2, ocupados: 1, bloqueios: 0, minutosOcupados: 30, total: 3 })
    expect(dicaDoDia(r!)).toBe('1 compromisso · 30min ocupadas · 1h livres')
  })
  it.each<[string, Slot[], string, unknown]>([
    ['sem slots: nada', [], '2026-12-17', null],
    ['dia passado só com livres: nada', [livre('09:00', '09:30')], '2026-12-15', null],
    ['compromisso cancelado não conta', [tarefa('09:00', '09:30', 1, 'cancelado')], '2026-12-15', null],
    [
      'compromisso em dois slots conta uma vez e 60 minutos; bloqueios distintos',
      [tarefa('09:00', '09:30', 1), tarefa('09:30', '10:00', 1), bloq('10:00', '10:30', 4), bloq('10:30', '11:00', 5), bloq('11:00', '11:30', 5)],
      '2026-12-15',
      { livres: 0, ocupados: 1, bloqueios: 2, minutosOcupados: 60, total: 5 },
    ],
    [
      'slot bloqueado com compromisso conta só como bloqueio',
      [{ ...tarefa('09:00', '09:30', 1), tipo: 'bloqueado', bloqueio: { id: 2 } }],
      '2026-12-17',
      { livres: 0, ocupados: 0, bloqueios: 1, minutosOcupados: 0, total: 1 },
    ],
  ])('%s', (_, slots, chave, esperado) => {
    expect(resumoDoDia({ data: chave, slots }, chave, hoje)).toEqual(esperado)
  })

  it.each<[number, string]>([
    [0, ''],
    [-5, ''],
    [30, '30min'],
    [60, '1h'],
    [90, '1h30'],
    [605, '10h05'],
  ])('formatarMinutos(%i) = %j', (m, t) => {
    expect(formatarMinutos(m)).toBe(t)
  })

  it.each<[number, number, number, number]>([
    // year, month, empty cells before the 1st, cells in all
    [2026, 12, 1, 35], // a Tuesday
    [2026, 2, 6, 35], // a Sunday
    [2027, 2, 0, 28], // a Monday, 28 days
    [2026, 8, 5, 42], // a Saturday, 31 days: six weeks
  ])('grade de %i-%i', (ano, mes, vazias, total) => {
    const g = diasDoMes(ano, mes)
    expect(g.length).toBe(total)
    expect(g.findIndex((c) => c === 1)).toBe(vazias)
    expect(g.filter((c) => c !== null).length).toBe(new Date(ano, mes, 0).getDate())
  })

  it.each<[number, number, 1 | -1, unknown]>([
    [1, 2027, -1, { mes: 12, ano: 2026 }],
    [12, 2026, 1, { mes: 1, ano: 2027 }],
    [6, 2026, 1, { mes: 7, ano: 2026 }],
  ])('mês %i/%i passo %i', (mes, ano, passo, esperado) => {
    expect(outroMes(mes, ano, passo)).toEqual(esperado)
  })
})

describe('cartões do dia', () => {
  it('três slots vizinhos do mesmo compromisso: um cartão do primeiro início ao último fim', () => {
    expect(juntarSlots([tarefa('09:00', '09:30', 1), tarefa('09:30', '10:00', 1), tarefa('10:00', '10:30', 1)])).toEqual([tarefa('09:00', '10:30', 1)])
  })
  it.each<[string, Slot[], string[]]>([
    ['bloqueios vizinhos de ids diferentes ficam dois', [bloq('09:00', '09:30', 1), bloq('09:30', '10:00', 2)], ['09:00-09:30', '09:30-10:00']],
    ['livres nunca se juntam', [livre('09:00', '09:30'), livre('09:30', '10:00')], ['09:00-09:30', '09:30-10:00']],
    ['mesmo compromisso com intervalo no meio fica dois', [tarefa('11:30', '12:00', 1), tarefa('13:00', '13:30', 1)], ['11:30-12:00', '13:00-13:30']],
    ['mesmo bloqueio vizinho junta', [bloq('23:00', '23:30', 3), bloq('23:30', '00:00', 3)], ['23:00-00:00']],
    ['compromisso e bloqueio do mesmo id não se juntam', [tarefa('09:00', '09:30', 1), bloq('09:30', '10:00', 1)], ['09:00-09:30', '09:30-10:00']],
  ])('%s', (_, slots, esperado) => {
    expect(juntarSlots(slots).map((s) => `${s.inicio}-${s.fim}`)).toEqual(esperado)
  })
  it('dia passado mostra só o que não é livre', () => {
    const dia = { data: '2026-12-15', slots: [livre('09:00', '09:30'), tarefa('09:30', '10:00', 1), livre('10:00', '10:30')] }
    expect(slotsExibidos(dia, '2026-12-15', '2026-12-16').map((s) => s.inicio)).toEqual(['09:30'])
    expect(slotsExibidos(dia, '2026-12-16', '2026-12-16').map((s) => s.inicio)).toEqual(['09:00', '09:30', '10:00'])
  })

  const agora = new Date(2026, 11, 16, 10, 0)
  it.each<[string, Slot, string, boolean]>([
    ['aberto de hoje com fim passado', tarefa('09:00', '09:30', 1), '2026-12-16', true],
    ['fim ainda por vir', tarefa('10:00', '10:30', 1), '2026-12-16', false],
    ['concluído não atrasa', tarefa('09:00', '09:30', 1, 'concluida'), '2026-12-16', false],
    ['livre não atrasa', livre('09:00', '09:30'), '2026-12-15', false],
    ['bloqueio sem compromisso não atrasa', bloq('09:00', '09:30', 1), '2026-12-15', false],
    ['dia anterior', tarefa('17:00', '17:30', 1), '2026-12-15', true],
  ])('atrasado: %s', (_, slot, chave, esperado) => {
    expect(atrasado(slot, chave, agora)).toBe(esperado)
  })
})

describe('seleção de slots', () => {
  const seis = Array.from({ length: 6 }, (_, i) => livre(`0${i}:00`, `0${i}:30`))
  const aplicar = (cliques: number[], slots = seis) =>
    cliques.reduce<number[]>((sel, idx) => {
      const r = tocarSelecao(sel, idx, slots)
      return 'selecao' in r ? r.selecao : sel
    }, [])
  it.each<[string, number[], number[]]>([
    ['2 e depois 5 selecionam 2 a 5', [2, 5], [2, 3, 4, 5]],
    ['tirar o 4 deixa 2 e 3', [2, 5, 4], [2, 3]],
    ['clicar 0 estende para trás até o primeiro e larga o resto', [2, 5, 0], [0, 1, 2]],
    ['tirar o primeiro deixa os outros', [1, 4, 1], [2, 3, 4]],
    ['tirar o único esvazia', [3, 3], []],
    ['tirar o terceiro de quatro deixa os dois primeiros', [0, 3, 2], [0, 1]],
  ])('%s', (_, cliques, esperado) => {
    expect(aplicar(cliques)).toEqual(esperado)
  })
  it('um compromisso entre o primeiro e o clicado recusa e mantém a seleção', () => {
    const slots = [livre('09:00', '09:30'), tarefa('09:30', '10:00', 1), livre('10:00', '10:30')]
    expect(tocarSelecao([0], 2, slots)).toEqual({ recusa: 'entreOcupados' })
    expect(tocarSelecao([2], 0, slots)).toEqual({ recusa: 'entreOcupados' })
  })
})

describe('agenda no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })
  beforeEach(() => sim.dados.agenda.reiniciar())

  // a Wednesday: 08:00–12:00 and 13:00–18:00 in the seeded week
  const dia = '2027-01-13'
  const doDia = async () => (await agendaService.obterMes(1, 2027)).find((d) => d.data === dia)!

  it('opções: tipos, responsáveis com um padrão, listas ausentes vazias', async () => {
    const o = await pipelineService.getCompromissoShortLists()
    expect(o.tipo_tarefa.length).toBeGreaterThan(0)
    expect(o.usuario_pipeline.filter((u) => u.default)).toHaveLength(1)
    const [pedido] = sim.diario.de('/general/short-list', 'POST')
    expect(JSON.parse(pedido.corpo)).toEqual({ get: ['tipo_tarefa', 'usuario_pipeline', 'tipo_arquivo'] })
    sim.controles.injetar({ caminho: '/general/short-list', status: 200, corpo: {} })
    expect(await pipelineService.getCompromissoShortLists()).toEqual({ tipo_tarefa: [], usuario_pipeline: [] })
  })

  it('compromisso de 90 minutos ocupa três slots; concluir manda a execução sem fuso; editar mantém o id', async () => {
    expect((await doDia()).slots.slice(0, 2).map((s) => [s.inicio, s.fim, s.tipo])).toEqual([
      ['08:00', '08:30', 'livre'],
      ['08:30', '09:00', 'livre'],
    ])
    await agendaService.agendar({ tipoId: 1, data: dia, horaInicio: '09:00', horaFim: '10:30', responsavelId: 1, pessoaId: 13, observacao: 'Prova' })
    const ocupados = (await doDia()).slots.filter((s) => s.tipo === 'ocupado')
    expect(ocupados.map((s) => s.inicio)).toEqual(['09:00', '09:30', '10:00'])
    expect(juntarSlots(ocupados)).toHaveLength(1)
    const id = ocupados[0].tarefa!.id
    expect(ocupados[0].tarefa).toMatchObject({ cliente: 'MARIA DA SILVA SANTOS', tipo: 'Visita', icone: 'map-pin', status: 'aberta', observacao: 'Prova' })
    expect(await agendaService.obterCompromisso(id)).toMatchObject({ tipo_id: 1, observacao: 'Prova', pessoa_id: 13 })

    await agendaService.editar(id, { tipoId: 2, data: dia, horaInicio: '09:00', responsavelId: 1, pessoaId: 13 })
    expect((await doDia()).slots.filter((s) => s.tipo === 'ocupado').map((s) => [s.inicio, s.tarefa!.id, s.tarefa!.tipo])).toEqual([['09:00', id, 'Ligação']])

    await agendaService.concluirCompromisso(id, { data: dia, horaInicio: '09:05', horaFim: '09:40', conclusao: 'Levou duas peças' })
    const [fim] = sim.diario.de(`/workspace/agenda/${id}/finish`, 'POST')
    expect(JSON.parse(fim.corpo)).toEqual({ conclusao: 'Levou duas peças', execucao_inicio: `${dia}T09:05:00`, execucao_fim: `${dia}T09:40:00` })
    const [feito] = (await doDia()).slots.filter((s) => s.tipo === 'ocupado')
    expect(feito.tarefa).toMatchObject({ status: 'concluido', conclusao: 'Levou duas peças', horario_execucao_inicial: `${dia}T09:05:00`, tempo_execucao: '00:35' })
  })

  it('cancelar manda {} e o motivo só no cabeçalho, no texto que um cabeçalho leva; o slot volta a ser livre', async () => {
    await agendaService.agendar({ tipoId: 1, data: dia, horaInicio: '14:00', responsavelId: 1 })
    const id = (await doDia()).slots.find((s) => s.tipo === 'ocupado')!.tarefa!.id
    await agendaService.cancelarCompromisso(id, '  Cliente não pôde vir 🙁\n ')
    const [pedido] = sim.diario.de(`/workspace/agenda/${id}/inactive`, 'POST')
    expect(pedido.corpo).toBe('{}')
    expect(Buffer.from(pedido.cabecalhos.motivo as string, 'latin1').toString('latin1')).toBe('Cliente não pôde vir')
    expect(sim.dados.agenda.de('demo@zelvor.dev').compromissos[0]).toMatchObject({ status: 'cancelado', motivo_cancelamento: 'Cliente não pôde vir' })
    expect((await doDia()).slots.every((s) => s.tipo === 'livre')).toBe(true)
  })

  it('bloqueio até a meia-noite; motivo trocado; removido volta a livre; falhas com o texto do servidor', async () => {
    await agendaService.salvarExpediente([{ dia_semana: 3, periodos: [{ hora_inicio: '23:00', hora_fim: '00:00' }] }])
    expect((await doDia()).slots.map((s) => `${s.inicio}-${s.fim}`)).toEqual(['23:00-23:30', '23:30-00:00'])
    const inicio = corpoDoCompromisso({ tipoId: 1, data: dia, horaInicio: '23:30', responsavelId: 1 }).inicio as string
    const fim = corpoDoCompromisso({ tipoId: 1, data: '2027-01-14', horaInicio: '00:00', responsavelId: 1 }).inicio as string
    await agendaService.criarBloqueio({ inicio, fim, motivo: 'Inventário' })
    const [, ultimo] = (await doDia()).slots
    expect(ultimo).toMatchObject({ tipo: 'bloqueado', bloqueio: { motivo: 'Inventário', status: 'ativo' } })
    await agendaService.atualizarBloqueio(ultimo.bloqueio!.id, 'Balanço')
    expect((await doDia()).slots[1].bloqueio!.motivo).toBe('Balanço')
    await agendaService.removerBloqueio(ultimo.bloqueio!.id)
    expect((await doDia()).slots[1].tipo).toBe('livre')
    await expect(agendaService.criarBloqueio({ inicio: fim, fim: inicio, motivo: 'x' })).rejects.toThrow('O fim do bloqueio deve ser posterior ao início.')
    await expect(agendaService.removerBloqueio(ultimo.bloqueio!.id)).rejects.toThrow('Bloqueio não encontrado.')
    sim.controles.injetar({ caminho: '/workspace/agenda/slots', status: 503, corpo: {} })
    await expect(agendaService.obterMes(1, 2027)).rejects.toThrow('Erro 503')
  })

  it('semana: horários HH:MM:SS do servidor, gravada só com períodos completos', async () => {
    const semana = await agendaService.obterExpediente()
    expect(semana.find((d) => d.dia_semana === 1)!.periodos[0]).toEqual({ hora_inicio: '08:00:00', hora_fim: '12:00:00' })
    await agendaService.salvarExpediente([
      { dia_semana: 1, periodos: [{ hora_inicio: '09:00', hora_fim: '12:00' }, { hora_inicio: '14:00', hora_fim: '' }] },
      { dia_semana: 5, periodos: [{ hora_inicio: '18:00', hora_fim: '10:00' }] },
    ])
    const [pedido] = sim.diario.de('/workspace/agenda/expediente', 'POST')
    expect(JSON.parse(pedido.corpo)).toEqual({
      expediente: [
        { dia_semana: 1, hora_inicio: '09:00', hora_fim: '12:00' },
        { dia_semana: 5, hora_inicio: '18:00', hora_fim: '10:00' },
      ],
    })
    const depois = await agendaService.obterExpediente()
    expect(depois.filter((d) => d.periodos.length).map((d) => d.dia_semana)).toEqual([1, 5])
  })
})
