// The icon of an appointment type, named by the back office; an unknown name is a calendar.
import {
  AtSign,
  Bell,
  Calendar,
  Clock,
  FileText,
  Heart,
  Mail,
  MapPin,
  MessageCircle,
  MessageSquare,
  Monitor,
  Phone,
  ShoppingBag,
  Star,
  Target,
  User,
  UserCheck,
  Users,
  Video,
  Zap,
  type LucideIcon,
} from 'lucide-react'

const ICONES: Record<string, LucideIcon> = {
  important_devices: Monitor,
  alternate_email: AtSign,
  phone: Phone,
  accessibility: UserCheck,
  message: MessageSquare,
  'message-circle': MessageCircle,
  mail: Mail,
  calendar: Calendar,
  video: Video,
  'file-text': FileText,
  clock: Clock,
  'map-pin': MapPin,
  map: MapPin,
  users: Users,
  'shopping-bag': ShoppingBag,
  star: Star,
  heart: Heart,
  target: Target,
  zap: Zap,
  bell: Bell,
  user: User,
}

export function iconeDoTipo(icone: string | null | undefined): LucideIcon {
  return (icone && Object.hasOwn(ICONES, icone) ? ICONES[icone] : undefined) ?? Calendar
}
