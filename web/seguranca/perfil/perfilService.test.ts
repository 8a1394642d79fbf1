// The profile against the simulator's back office: what a save sends (the picture only
// when it changed), the phone shown without its country code, the time zones and the
// WhatsApp code round trip with its refusals.
import { beforeAll, describe, expect, it } from 'vitest'
import { usarHostDeTeste } from '../../testes/hostDeTeste'
import { usarSimulador } from '../../testes/simuladorDeTeste'
import { erpAuth } from '../erpAuth'
import { corpoDoPerfil, foneSemCodigo, idiomaDoPerfil, idiomaParaPerfil, perfilCarregado, perfilService, type Perfil } from './perfilService'

describe('regras do perfil', () => {
  it.each([
    ['5541999887766', '55', '41999887766'],
    ['41999887766', '55', '41999887766'],
    ['(41) 3333-4444', '55', '4133334444'],
    ['595981234567', '595', '981234567'],
    ['0981234567', '595', '0981234567'],
    ['', '55', ''],
  ])('telefone %s (+%s) aparece como %s', (fone, pais, esperado) => expect(foneSemCodigo(fone, pais)).toBe(esperado))

  it('idioma com sublinhado no perfil; país e idioma padrão na carga', () => {
    expect([idiomaParaPerfil('pt-BR'), idiomaParaPerfil('en'), idiomaDoPerfil('pt_BR'), idiomaDoPerfil(null)]).toEqual(['pt_BR', 'en', 'pt-BR', ''])
    expect(perfilCarregado({ apelido: 'A', codigo_pais: '', idioma: '' } as Partial<Perfil>)).toMatchObject({ codigo_pais: '55', idioma: 'pt_BR', fone: '', whatsapp_confirmado: false })
  })

  it.each<[string, Partial<Perfil>, Partial<Perfil>, Record<string, unknown>]>([
    ['sem mudar a foto não vai arquivo', { avatar_id: 'a1', utc_id: null }, { avatar_id: 'a1' }, {}],
    ['foto nova vai pelo id', { avatar_id: 'b2', utc_id: 3 }, { avatar_id: 'a1' }, { arquivo: { id: 'b2' }, utc_id: 3 }],
    ['foto removida vai nula', { avatar_id: null }, { avatar_id: 'a1' }, { arquivo: null }],
  ])('corpo: %s', (_n, editado, carregado, extra) => {
    const base = { nome_completo: 'Fulano', apelido: 'FU', idioma: 'en', data_nascimento: '' } as Perfil
    expect(corpoDoPerfil({ ...base, ...editado } as Perfil, { ...base, ...carregado } as Perfil)).toEqual({
      nome_completo: 'Fulano', apelido: 'FU', idioma: 'en', data_nascimento: null, ...extra,
    })
  })
})

describe('perfilService no back-office', () => {
  usarHostDeTeste()
  const sim = usarSimulador()
  beforeAll(async () => {
    await erpAuth.autenticarInstalacao('demo@zelvor.dev', 'demo1234')
  })

  it('carrega, salva e o usuário do servidor segue; o idioma inválido é recusado', async () => {
    const p = perfilCarregado(await perfilService.carregar())
    expect(p).toMatchObject({ apelido: 'Demo', usuario: 'demo@zelvor.dev', idioma: 'pt_BR', codigo_pais: '55', whatsapp_confirmado: false })
    expect(foneSemCodigo(p.fone, p.codigo_pais)).toBe('41999887766')
    await perfilService.salvar({ ...p, apelido: 'DEMO', idioma: 'en', data_nascimento: '1990-05-04', utc_id: 2 }, p)
    expect(JSON.parse(sim.diario.de('/workspace/perfil', 'PUT').at(-1)!.corpo)).not.toHaveProperty('arquivo')
    expect(await perfilService.carregar()).toMatchObject({ apelido: 'DEMO', idioma: 'en', data_nascimento: '1990-05-04', utc_id: 2 })
    expect(sim.dados.linhas.usuarios.find((u) => u.id === 1)).toMatchObject({ apelido: 'DEMO', idioma: 'en' })
    await expect(perfilService.salvar({ ...p, idioma: 'fr' }, p)).rejects.toThrow('Idioma inválido.')
    await expect(perfilService.salvar({ ...p, apelido: ' ' }, p)).rejects.toThrow('Informe o apelido.')
  })

  it('fusos; lista vazia na falha', async () => {
    const f = await perfilService.fusos()
    expect(f[0]).toEqual({ id: 1, descricao: 'America/Sao_Paulo', utc: '-03:00' })
    sim.controles.injetar({ caminho: '/platform/library/list', status: 500, corpo: { error: 'x' } })
    expect(await perfilService.fusos()).toEqual([])
  })

  it('código do WhatsApp: enviado, errado recusado, certo confirma; confirmado não reenvia', async () => {
    await expect(perfilService.enviarToken({ apelido: 'DEMO', numero: '12', codigoPais: '55' })).rejects.toThrow('Número de telefone inválido.')
    await perfilService.enviarToken({ apelido: 'DEMO', numero: '(41) 99988-7766', codigoPais: '55' })
    const enviado = sim.perfis.codigos.at(-1)!
    expect(enviado).toMatchObject({ numero: '41999887766', codigo_pais: '55' })
    await expect(perfilService.confirmarToken('0000')).rejects.toThrow('Código inválido.')
    await perfilService.confirmarToken(enviado.codigo)
    expect(await perfilService.carregar()).toMatchObject({ whatsapp_confirmado: true })
    await expect(perfilService.enviarToken({ apelido: 'DEMO', numero: '41999887766', codigoPais: '55' })).rejects.toThrow('Este número já foi verificado.')
  })
})
