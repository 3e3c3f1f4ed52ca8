#include "app/envio_cte.h"

namespace monitor {

TRetornoCTe ClassificaRetornoCTe(int cStat) {
  switch (cStat) {
    case 0: return TRetornoCTe::SemResposta;
    case 100: case 150: return TRetornoCTe::Autorizado;
    case 101: case 151: case 155: return TRetornoCTe::Cancelado;
    case 103: case 105: return TRetornoCTe::EmProcessamento;
    case 204: return TRetornoCTe::Duplicidade;
    case 539: return TRetornoCTe::DuplicidadeChave;
    case 110: case 205: case 301: case 302: case 303: return TRetornoCTe::Denegado;
    case 217: return TRetornoCTe::NaoConsta;
    default: return TRetornoCTe::Rejeitado;
  }
}

bool EventoCTeRegistrado(int cStat) { return cStat == 134 || cStat == 135 || cStat == 136; }

std::string TextoXMLInvalidoCTe(int numero, const std::string& motivo) {
  return "XML armazenado do CT-e " + std::to_string(numero) + " inválido: " + motivo;
}

std::string TextoXMLAusenteCTe(int numero, const std::string& situacao) {
  return "XML armazenado do CT-e " + std::to_string(numero) + " ausente: " + situacao;
}

}  // namespace monitor
