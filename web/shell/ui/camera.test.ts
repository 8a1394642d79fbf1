// @vitest-environment jsdom
import { describe, expect, it } from 'vitest'
import { cameraGuardada, codigoErroCamera, guardarCamera, nomeDaFotoDaWebcam, nomesDasCameras, tentarQualquerCamera } from './camera'

describe('camera errors', () => {
  it.each([
    ['NotAllowedError', 'negada'],
    ['SecurityError', 'negada'],
    ['NotFoundError', 'semCamera'],
    ['OverconstrainedError', 'semCamera'],
    ['NotReadableError', 'ocupada'],
    ['AbortError', 'falha'],
    [undefined, 'falha'],
  ])('%s → %s', (name, codigo) => {
    expect(codigoErroCamera(name ? { name } : null)).toBe(codigo)
  })

  it('only a missing stored camera falls back to any camera', () => {
    expect(tentarQualquerCamera({ name: 'OverconstrainedError' })).toBe(true)
    expect(tentarQualquerCamera({ name: 'NotAllowedError' })).toBe(false)
  })
})

it('unnamed cameras are numbered by position among the video inputs', () => {
  const lista = nomesDasCameras(
    [
      { deviceId: 'm', label: '', kind: 'audioinput' },
      { deviceId: 'a', label: '', kind: 'videoinput' },
      { deviceId: 'b', label: 'USB', kind: 'videoinput' },
      { deviceId: 'c', label: '', kind: 'videoinput' },
    ],
    (n) => `Câmera ${n}`,
  )
  expect(lista).toEqual([
    { id: 'a', nome: 'Câmera 1' },
    { id: 'b', nome: 'USB' },
    { id: 'c', nome: 'Câmera 3' },
  ])
})

it('the chosen camera is kept under zelvor.webcam', () => {
  guardarCamera('dev-2')
  expect(localStorage.getItem('zelvor.webcam')).toBe('dev-2')
  expect(cameraGuardada()).toBe('dev-2')
  expect(nomeDaFotoDaWebcam(1700000000123)).toBe('webcam-1700000000123.jpg')
})
