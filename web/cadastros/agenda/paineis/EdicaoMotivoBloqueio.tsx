// A block's reason changed in place, typed or dictated.
import { Mic } from 'lucide-react'
import { useEffect, useRef, useState } from 'react'
import { Button, juntarClasses, toast } from '../../../shell/ui'
import { classeDeReconhecimento, textoDitado, trechosDoEvento, type Reconhecedor } from './ditado'

export interface EdicaoMotivoBloqueioProps {
  initialMotivo: string
  onSave: (motivo: string) => void
  onCancel: () => void
  loading: boolean
}

export function EdicaoMotivoBloqueio({ initialMotivo, onSave, onCancel, loading }: EdicaoMotivoBloqueioProps) {
  const [motivo, setMotivo] = useState(initialMotivo)
  const [ouvindo, setOuvindo] = useState(false)
  const reconhecedor = useRef<Reconhecedor | null>(null)
  const area = useRef<HTMLTextAreaElement>(null)

  useEffect(() => {
    area.current?.focus()
    return () => reconhecedor.current?.stop()
  }, [])

  function parar() {
    reconhecedor.current?.stop()
    reconhecedor.current = null
    setOuvindo(false)
  }

  function alternarMicrofone() {
    if (ouvindo) return parar()
    const Classe = classeDeReconhecimento()
    if (!Classe) {
      toast.error('Navegador não suporta reconhecimento de voz.')
      return
    }
    const r = new Classe()
    r.lang = 'pt-BR'
    r.continuous = true
    r.interimResults = true
    const base = motivo
    r.onresult = (e) => setMotivo(textoDitado(base, trechosDoEvento(e)))
    r.onerror = () => parar()
    r.onend = () => {
      if (reconhecedor.current === r) parar()
    }
    reconhecedor.current = r
    setOuvindo(true)
    try {
      r.start()
    } catch {
      parar()
    }
  }

  const pode = motivo.trim() !== '' && !loading
  return (
    <div className="grid gap-2" data-edicao-motivo="" onClick={(e) => e.stopPropagation()}>
      <p className="text-xs font-medium">Motivo</p>
      <div className="relative">
        <textarea
          ref={area}
          value={motivo}
          onChange={(e) => setMotivo(e.target.value)}
          placeholder="Informe o motivo..."
          rows={2}
          className="w-full resize-none rounded-md border border-input bg-field px-3 py-2 pr-10 text-sm placeholder:text-muted-foreground focus-visible:outline-none focus-visible:ring-1 focus-visible:ring-ring"
          data-campo-motivo=""
        />
        <Button
          type="button"
          size="icon"
          variant={ouvindo ? 'destructive' : 'ghost'}
          className={juntarClasses('absolute bottom-2 right-1 size-7', ouvindo && 'animate-pulse')}
          onClick={alternarMicrofone}
          title="Ditar"
          data-microfone={ouvindo ? 'ouvindo' : ''}
        >
          <Mic />
        </Button>
      </div>
      <div className="flex justify-end gap-2">
        <Button type="button" size="sm" variant="outline" onClick={onCancel}>
          Cancelar
        </Button>
        <Button type="button" size="sm" disabled={!pode} onClick={() => onSave(motivo.trim())} data-salvar-motivo="">
          {loading ? 'Salvando...' : 'Salvar'}
        </Button>
      </div>
    </div>
  )
}
