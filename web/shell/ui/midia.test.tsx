// @vitest-environment jsdom
// Camera and microphone streams are let go whenever nothing uses them: a camera that
// answers after its dialog closed, and a microphone whose recording format the web view
// does not offer.
import { act, cleanup, fireEvent, render, renderHook, screen } from '@testing-library/react'
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest'
import { iniciarTraducoes } from '../i18n'
import { CampoTextoAssistido } from '../listas/CampoTextoAssistido'
import { useWebcam } from './CapturaWebcam'
import { Toaster } from './Toaster'

beforeAll(() => iniciarTraducoes())
afterEach(() => {
  cleanup()
  vi.unstubAllGlobals()
})

function fluxoDeTeste() {
  const parada = vi.fn()
  const faixa = { stop: parada, getSettings: () => ({ deviceId: 'cam1' }) }
  return { parada, fluxo: { getTracks: () => [faixa], getVideoTracks: () => [faixa] } as unknown as MediaStream }
}

function usarMidia(getUserMedia: () => Promise<MediaStream>) {
  Object.defineProperty(navigator, 'mediaDevices', { configurable: true, value: { getUserMedia, enumerateDevices: async () => [] } })
}

describe('media streams', () => {
  it('a camera stream that arrives after its dialog closed is stopped', async () => {
    let entregar: (s: MediaStream) => void = () => {}
    usarMidia(() => new Promise((ok) => (entregar = ok)))
    const { rerender } = renderHook(({ ativo }) => useWebcam(ativo), { initialProps: { ativo: true } })
    rerender({ ativo: false })
    const { parada, fluxo } = fluxoDeTeste()
    await act(async () => entregar(fluxo))
    expect(parada).toHaveBeenCalled()
  })

  it('without a supported recording format the microphone says so and its stream is released', async () => {
    const { parada, fluxo } = fluxoDeTeste()
    usarMidia(async () => fluxo)
    const gravador = vi.fn()
    vi.stubGlobal('MediaRecorder', Object.assign(gravador, { isTypeSupported: () => false }))
    render(
      <>
        <CampoTextoAssistido value="" onChange={() => {}} onSubmit={() => {}} />
        <Toaster />
      </>,
    )
    await act(async () => fireEvent.click(screen.getByTitle('Gravar por voz')))
    await screen.findByText('Seu navegador não suporta gravação de áudio.')
    expect(parada).toHaveBeenCalled()
    expect(gravador).not.toHaveBeenCalled()
  })
})
