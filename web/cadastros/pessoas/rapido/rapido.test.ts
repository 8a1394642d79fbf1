import { describe, expect, it } from 'vitest'
import { dadosIniciaisRapido, erroDoPasso, passoAnterior, passoDeRetomada, proximoPasso, resultadoRapido } from './rapido'

describe('cadastro rápido', () => {
  it.each<[string, string, boolean, Partial<ReturnType<typeof dadosIniciaisRapido>>]>([
    ['', '55', true, { razao: '', fone: '', cpf_cnpj: '', tipo_pessoa: 'f' }],
    ['maria', '55', true, { razao: 'MARIA' }],
    ['11.222.333/0001-81', '55', true, { cpf_cnpj: '11222333000181', tipo_pessoa: 'j' }],
    ['529.982.247-25', '55', true, { cpf_cnpj: '52998224725', tipo_pessoa: 'f' }],
    ['52998224725', '595', false, { fone: '52998224725', cpf_cnpj: '' }],
    ['5511987654321', '55', true, { fone: '11987654321' }],
    ['11987654321', '55', true, { fone: '11987654321' }],
  ])('primeiros dados de %j', (termo, ddi, br, esperado) => expect(dadosIniciaisRapido(termo, ddi, br)).toMatchObject(esperado))

  const base = { tipo_pessoa: 'f', razao: 'ANA LIMA', sexo: 'F', cpf_cnpj: '', codigo_pais: '55', fone: '11987654321' }
  it.each<[string, Parameters<typeof erroDoPasso>, string | null]>([
    ['telefone vazio', ['telefone', { ...base, fone: '' }, true], 'pessoas.rapido.erroTelefone'],
    ['10 dígitos com 9 depois do DDD', ['telefone', { ...base, fone: '1191234567' }, true], 'telefone.invalido'],
    ['DDD inválido', ['telefone', { ...base, fone: '20987654321' }, true], 'telefone.ddd'],
    ['incompleto', ['telefone', { ...base, fone: '119876' }, true], 'telefone.incompleto'],
    ['paraguaio pelas regras do 595', ['telefone', { ...base, codigo_pais: '595', fone: '0981123456' }, false], null],
    ['paraguaio curto', ['telefone', { ...base, codigo_pais: '595', fone: '0981' }, false], 'telefone.incompleto'],
    ['outro DDI passa com dígitos', ['telefone', { ...base, codigo_pais: '1', fone: '12' }, true], null],
    ['nome de uma palavra', ['nome', { ...base, razao: 'ANA' }, true], 'pessoas.rapido.erroNome'],
    ['documento inválido no Brasil', ['documento', { ...base, cpf_cnpj: '11111111111' }, true], 'pessoas.rapido.erroDocumento'],
    ['qualquer documento no Paraguai', ['documento', { ...base, cpf_cnpj: '123' }, false], null],
    ['documento vazio', ['documento', { ...base, cpf_cnpj: ' ' }, false], 'pessoas.rapido.erroDocumento'],
  ])('%s', (_, args, chave) => expect(erroDoPasso(...args)?.chave ?? null).toBe(chave))

  it('passos, volta, retomada e resultado', () => {
    expect([proximoPasso('telefone'), proximoPasso('nome'), proximoPasso('sexo'), proximoPasso('perguntaDocumento', true), proximoPasso('perguntaDocumento', false), proximoPasso('documento')]).toEqual([
      'nome',
      'sexo',
      'perguntaDocumento',
      'documento',
      null,
      null,
    ])
    expect([passoAnterior('documento'), passoAnterior('telefone')]).toEqual(['perguntaDocumento', null])
    expect([passoDeRetomada({ ...base, cpf_cnpj: '1' }), passoDeRetomada(base)]).toEqual(['documento', 'perguntaDocumento'])
    expect(resultadoRapido({ ...base, razao: ' PADARIA X ', cpf_cnpj: '11222333000181' }, true)).toMatchObject({ razao: 'PADARIA X', tipo_pessoa: 'j', sexo: '' })
    expect(resultadoRapido({ ...base, cpf_cnpj: '11222333000181', tipo_pessoa: 'j' }, false)).toMatchObject({ tipo_pessoa: 'f', sexo: 'F' })
  })
})
