// The options of the CF-e and cancellation writers (not the text writer's own options). Only
// AjustarTagNro, GerarTagAssinatura and ValidarListaServicos change what is written; the rest
// are settings that callers may set and the writers ignore.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"

namespace sat {

struct TGeradorOpcoes {
  bool AjustarTagNro = true;  // street numbers of one or two digits zero-filled to three
  bool GerarTagIPIparaNaoTributado = true;
  bool GerarTXTSimultaneamente = false;
  bool NormatizarMunicipios = false;
  dfe::TRUViTagAssinatura GerarTagAssinatura = dfe::taSomenteSeAssinada;
  std::string PathArquivoMunicipios;
  bool ValidarInscricoes = false;
  bool ValidarListaServicos = false;  // cListServ checked against the federal service list
};

// Whether a signature block with these values is written under `regra`.
bool DeveGerarAssinatura(dfe::TRUViTagAssinatura regra, const std::string& digestValue,
                         const std::string& signatureValue, const std::string& certificado);

}  // namespace sat
