#include "boleto/bancos/banco_cresol.h"

#include "boleto/boleto.h"

namespace boleto {

namespace {

// The Cresol SC/RS row with Cresol's own code and versions; the occurrence and movement
// tables are the inherited ones.
TDadosBanco DadosCresol() {
  TDadosBanco d = TRUViBancoCresolSCRS::Dados();
  d.Nome = "Cresol";
  d.Numero = 133;
  d.Digito = 3;
  d.NumeroCorrespondente = 0;
  d.CodigosMoraAceitos = "012";
  d.LayoutVersaoArquivo = 84;
  d.LayoutVersaoLote = 42;
  return d;
}

}  // namespace

TRUViBancoCresol::TRUViBancoCresol(TRUViBanco& owner) : TRUViBancoCresolSCRS(owner, DadosCresol()) {}

std::string TRUViBancoCresol::DefineCodigoMulta(TRUViTitulo& titulo) {
  return titulo.PercentualMulta > 0 ? "2" : "1";
}

int TRUViBancoCresol::DefinePosicaoNossoNumeroRetorno() { return LayoutRemessa() == c240 ? 38 : 71; }

std::string TRUViBancoCresol::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoCresol::GerarRegistroTransacao240(TRUViTitulo& titulo) {
  // Cresol writes CNAB 240 with records of its own, unlike Cresol SC/RS.
  return TRUViBancoClass::GerarRegistroTransacao240(titulo);
}

}  // namespace boleto
