#include "fiscal/sat/sat_dinamico.h"

#include "fiscal/sat/sat.h"

namespace sat {

namespace {

const char* const kNomes[] = {
    "AssociarAssinatura", "AtivarSAT", "AtualizarSoftwareSAT", "BloquearSAT",
    "CancelarUltimaVenda", "ComunicarCertificadoICPBRASIL", "ConfigurarInterfaceDeRede",
    "ConsultarNumeroSessao", "ConsultarSAT", "ConsultarStatusOperacional", "DesbloquearSAT",
    "EnviarDadosVenda", "ExtrairLogs", "TesteFimAFim", "TrocarCodigoDeAtivacao",
    "ConsultarUltimaSessaoFiscal"};

using FS = const char* (*)(int);
using FSS = const char* (*)(int, const char*);
using FSSS = const char* (*)(int, const char*, const char*);
using FSSSS = const char* (*)(int, const char*, const char*, const char*);
using FSSI = const char* (*)(int, const char*, int);
using FSISI = const char* (*)(int, int, const char*, const char*, int);
using FSSISS = const char* (*)(int, const char*, int, const char*, const char*);

std::string TextoSatDinamico(const char* r) { return r ? std::string(r) : std::string(); }

}  // namespace

TRUViSATDinamico_cdecl::TRUViSATDinamico_cdecl(TRUViSAT& owner) : TRUViSATClass(owner) {
  fpModeloStr = "Emulador_SAT_Dinamico_cdecl";
}

TRUViSATDinamico_cdecl::~TRUViSATDinamico_cdecl() { TRUViSATDinamico_cdecl::UnLoadDLLFunctions(); }

TRUViSATDinamico_stdcall::TRUViSATDinamico_stdcall(TRUViSAT& owner) : TRUViSATDinamico_cdecl(owner) {
  fpModeloStr = "Emulador_SAT_Dinamico";
}

void TRUViSATDinamico_cdecl::LoadDLLFunctions() {
  if (fpOwner.NomeDLL().empty())
    throw ERUViSATErro(
        "Biblioteca do SAT não configurada: informe o arquivo da biblioteca (.so) na chave "
        "NOME_DLL da seção [SAT] do ERP.INI");
  try {
    for (int i = 0; i < fConsultarUltimaSessaoFiscal; ++i) LoadDLLFunction(kNomes[i], xSAT_[i]);
  } catch (const ERUViSATErro&) {
    UnLoadDLLFunctions();
    throw;
  }
  try {
    LoadDLLFunction(kNomes[fConsultarUltimaSessaoFiscal], xSAT_[fConsultarUltimaSessaoFiscal]);
  } catch (const ERUViSATErro&) {
    // Optional: older libraries lack it; the command refuses when used.
  }
}

void TRUViSATDinamico_cdecl::UnLoadDLLFunctions() {
  xSAT_.fill(nullptr);
  TRUViSATClass::UnLoadDLLFunctions();
}

bool TRUViSATDinamico_cdecl::AlgumaFuncaoCarregada() const {
  for (void* p : xSAT_)
    if (p) return true;
  return false;
}

#define QV_SAT_FN(tipo, f) reinterpret_cast<tipo>(xSAT_[f])

std::string TRUViSATDinamico_cdecl::AssociarAssinatura(const std::string& CNPJvalue,
                                                       const std::string& assinaturaCNPJs) {
  return TextoSatDinamico(QV_SAT_FN(FSSSS, fAssociarAssinatura)(fpOwner.numeroSessao(),
                                                     fpOwner.codigoDeAtivacao().c_str(),
                                                     CNPJvalue.c_str(), assinaturaCNPJs.c_str()));
}
std::string TRUViSATDinamico_cdecl::AtivarSAT(int subComando, const std::string& CNPJ, int cUF) {
  return TextoSatDinamico(QV_SAT_FN(FSISI, fAtivarSAT)(fpOwner.numeroSessao(), subComando,
                                            fpOwner.codigoDeAtivacao().c_str(), CNPJ.c_str(), cUF));
}
std::string TRUViSATDinamico_cdecl::AtualizarSoftwareSAT() {
  return TextoSatDinamico(QV_SAT_FN(FSS, fAtualizarSoftwareSAT)(fpOwner.numeroSessao(),
                                                     fpOwner.codigoDeAtivacao().c_str()));
}
std::string TRUViSATDinamico_cdecl::BloquearSAT() {
  return TextoSatDinamico(QV_SAT_FN(FSS, fBloquearSAT)(fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str()));
}
std::string TRUViSATDinamico_cdecl::CancelarUltimaVenda(const std::string& chave,
                                                        const std::string& dadosCancelamento) {
  return TextoSatDinamico(QV_SAT_FN(FSSSS, fCancelarUltimaVenda)(fpOwner.numeroSessao(),
                                                      fpOwner.codigoDeAtivacao().c_str(),
                                                      chave.c_str(), dadosCancelamento.c_str()));
}
std::string TRUViSATDinamico_cdecl::ComunicarCertificadoICPBRASIL(const std::string& certificado) {
  return TextoSatDinamico(QV_SAT_FN(FSSS, fComunicarCertificadoICPBRASIL)(
      fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str(), certificado.c_str()));
}
std::string TRUViSATDinamico_cdecl::ConfigurarInterfaceDeRede(const std::string& dados) {
  return TextoSatDinamico(QV_SAT_FN(FSSS, fConfigurarInterfaceDeRede)(
      fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str(), dados.c_str()));
}
std::string TRUViSATDinamico_cdecl::ConsultarNumeroSessao(int cNumeroDeSessao) {
  return TextoSatDinamico(QV_SAT_FN(FSSI, fConsultarNumeroSessao)(
      fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str(), cNumeroDeSessao));
}
std::string TRUViSATDinamico_cdecl::ConsultarSAT() {
  return TextoSatDinamico(QV_SAT_FN(FS, fConsultarSAT)(fpOwner.numeroSessao()));
}
std::string TRUViSATDinamico_cdecl::ConsultarStatusOperacional() {
  return TextoSatDinamico(QV_SAT_FN(FSS, fConsultarStatusOperacional)(fpOwner.numeroSessao(),
                                                           fpOwner.codigoDeAtivacao().c_str()));
}
std::string TRUViSATDinamico_cdecl::DesbloquearSAT() {
  return TextoSatDinamico(QV_SAT_FN(FSS, fDesbloquearSAT)(fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str()));
}
std::string TRUViSATDinamico_cdecl::EnviarDadosVenda(const std::string& dadosVenda) {
  return TextoSatDinamico(QV_SAT_FN(FSSS, fEnviarDadosVenda)(fpOwner.numeroSessao(),
                                                  fpOwner.codigoDeAtivacao().c_str(), dadosVenda.c_str()));
}
std::string TRUViSATDinamico_cdecl::ExtrairLogs() {
  return TextoSatDinamico(QV_SAT_FN(FSS, fExtrairLogs)(fpOwner.numeroSessao(), fpOwner.codigoDeAtivacao().c_str()));
}
std::string TRUViSATDinamico_cdecl::TesteFimAFim(const std::string& dadosVenda) {
  return TextoSatDinamico(QV_SAT_FN(FSSS, fTesteFimAFim)(fpOwner.numeroSessao(),
                                              fpOwner.codigoDeAtivacao().c_str(), dadosVenda.c_str()));
}
std::string TRUViSATDinamico_cdecl::TrocarCodigoDeAtivacao(const std::string& codigo, int opcao,
                                                           const std::string& novoCodigo) {
  const std::string c = codigo.empty() ? fpOwner.codigoDeAtivacao() : codigo;
  return TextoSatDinamico(QV_SAT_FN(FSSISS, fTrocarCodigoDeAtivacao)(fpOwner.numeroSessao(), c.c_str(), opcao,
                                                          novoCodigo.c_str(), novoCodigo.c_str()));
}
std::string TRUViSATDinamico_cdecl::ConsultarUltimaSessaoFiscal() {
  if (!xSAT_[fConsultarUltimaSessaoFiscal])
    throw ERUViSATErro(MensagemErroCarga("ConsultarUltimaSessaoFiscal", fpOwner.NomeDLL()));
  return TextoSatDinamico(QV_SAT_FN(FSS, fConsultarUltimaSessaoFiscal)(fpOwner.numeroSessao(),
                                                            fpOwner.codigoDeAtivacao().c_str()));
}

#undef QV_SAT_FN

}  // namespace sat
