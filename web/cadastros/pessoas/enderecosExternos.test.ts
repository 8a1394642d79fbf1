import { describe, expect, it } from 'vitest'
import { enderecoDoPerfil, ehHttp, idDoArquivo, tipoDoArquivo } from './enderecosExternos'

describe('endereços de fora e anexos', () => {
  it.each<[string | null, string, string | null]>([
    ['Instagram', '@maria', 'https://www.instagram.com/maria'],
    ['INSTAGRAM LOJA', 'maria', 'https://www.instagram.com/maria'],
    ['TikTok', '@loja', 'https://www.tiktok.com/@loja'],
    ['LinkedIn', 'https://www.linkedin.com/in/ana', 'https://www.linkedin.com/in/ana'],
    ['Facebook', 'javascript:alert(1)', 'https://www.facebook.com/javascript:alert(1)'],
    ['Facebook', 'httpx://x', null],
    ['WhatsApp', '11987654321', null],
    [null, '@maria', null],
    ['Instagram', '  ', null],
  ])('perfil em %j de %j', (midia, link, esperado) => expect(enderecoDoPerfil(midia, link)).toBe(esperado))

  it('só http(s) abre', () => {
    expect([ehHttp('https://a'), ehHttp(' HTTP://a'), ehHttp('file:///etc/passwd'), ehHttp('javascript:x'), ehHttp('lumeno://localhost/')]).toEqual([true, true, false, false, false])
  })

  it('id e tipo do arquivo enviado', () => {
    expect([idDoArquivo({ id: 'a' }), idDoArquivo({ arquivo_id: 5 }), idDoArquivo({ data: { id: 9 } }), idDoArquivo({ id: '' }), idDoArquivo(null)]).toEqual(['a', 5, 9, null, null])
    expect([tipoDoArquivo('PDF'), tipoDoArquivo(null, 'foto.JPEG'), tipoDoArquivo('', '', 'http://x/a/contrato.docx?v=1'), tipoDoArquivo(null, 'dados.tar.gz'), tipoDoArquivo('xyz')]).toEqual([
      'pdf',
      'imagem',
      'documento',
      'compactado',
      'outro',
    ])
  })
})
