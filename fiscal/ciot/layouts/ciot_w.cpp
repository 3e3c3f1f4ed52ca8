#include "fiscal/ciot/layouts/ciot_w.h"

#include "fiscal/ciot/ciot_exception.h"

namespace ciot {

std::string TCIOTWClass::ObterNomeArquivo() {
  throw ERUViCIOTException(ClassName() + ".ObterNomeArquivo, não implementado");
}

bool TCIOTWClass::GerarXml() {
  throw ERUViCIOTException(ClassName() + ".GerarXml, não implementado");
}

void TCIOTWClass::Limpar() {
  gerador_.ListaDeAlertas().Clear();
  gerador_.SetArquivoFormatoXML("");
  gerador_.LayoutArquivoTXT().Clear();
  gerador_.SetArquivoFormatoTXT("");
  gerador_.SetPrefixo("");
}

bool TCIOTW_REPOM::GerarXml() {
  Limpar();
  return true;
}

TCIOTW::TCIOTW(TCIOT& ciot) : ciot_(ciot) { Clear(); }

void TCIOTW::Clear() {
  integradora_ = iNone;
  layout_ = std::make_unique<TCIOTWClass>();
}

void TCIOTW::SetIntegradora(TCIOTIntegradora v) {
  if (v == integradora_) return;
  switch (v) {
    case ieFrete: layout_ = std::make_unique<TCIOTW_eFrete>(); break;
    case iRepom: layout_ = std::make_unique<TCIOTW_REPOM>(); break;
    case iPamcard: layout_ = std::make_unique<TCIOTW_Pamcard>(); break;
    case iANTT: layout_ = std::make_unique<TCIOTW_ANTT>(); break;
    default: layout_ = std::make_unique<TCIOTWClass>(); break;
  }
  layout_->SetCIOT(&ciot_);
  integradora_ = v;
}

}  // namespace ciot
