// The web-service operations of the older NFS-e component, one class per service, each on
// the base of nfse_web_service.h: the lote sends (asynchronous, test, build only,
// synchronous, generation), the queries (lote situation with its polling, lote, by RPS,
// NFS-e) and the cancellation. Each sets its constants in Clear, builds its request through
// TNFSeG in DefinirDadosMsg and reads its answer in TratarResposta; the facade
// (nfse_web_services.h) sets the inputs, runs Executar and reads the outputs. Also the
// substitution, the sessions of proEL, the query of an NFS-e's viewing address and the free
// send of a request the caller prepared.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "fiscal/nfse_legacy/ws/nfse_web_service.h"

namespace nfse_legacy {

class TretAbrirSessao;
class TretCancNFSe;
class TretURL;
class TretEnvLote;
class TretSitLote;

// Blocking pause of the polls and waits; tests put their own.
using TPausa = std::function<void(uint32_t ms)>;

class TNFSeEnviarLoteRPS : public TNFSeWebService {
public:
  TNFSeEnviarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas, bool teste = false);
  ~TNFSeEnviarLoteRPS() override;
  std::string ClassName() const override {
    return teste_ ? "TNFSeTesteEnvioLoteRPS" : "TNFSeEnviarLoteRPS";
  }
  std::string NumeroLote;
  int qMaxRps = 50;
  TretEnvLote* RetEnvLote() const { return retEnvLote_.get(); }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroLote; }
  bool teste_;

private:
  std::unique_ptr<TretEnvLote> retEnvLote_;
};

// The lote built, signed and saved as the send would, nothing sent; true.
class TNFSeGerarLoteRPS : public TNFSeEnviarLoteRPS {
public:
  TNFSeGerarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeGerarLoteRPS"; }
  bool Sincrono = false;
  bool Executar() override;

protected:
  void Clear() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
};

class TNFSeEnviarSincrono : public TNFSeWebService {
public:
  TNFSeEnviarSincrono(TRUViNFSe& owner, TNotasFiscais& notas);
  ~TNFSeEnviarSincrono() override;
  std::string ClassName() const override { return "TNFSeEnviarSincrono"; }
  std::string NumeroLote;
  bool NotaRetornada() const { return notaRetornada_; }
  TretEnvLote* RetEnvLote() const { return retEnvLote_.get(); }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroLote; }

private:
  bool notaRetornada_ = false;
  std::unique_ptr<TretEnvLote> retEnvLote_;
};

class TNFSeGerarNFSe : public TNFSeWebService {
public:
  TNFSeGerarNFSe(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeGerarNFSe"; }
  std::string NumeroRps;
  std::string NumeroLote;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroRps; }
};

class TNFSeConsultarSituacaoLoteRPS : public TNFSeWebService {
public:
  TNFSeConsultarSituacaoLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas, TPausa pausa);
  ~TNFSeConsultarSituacaoLoteRPS() override;
  std::string ClassName() const override { return "TNFSeConsultarSituacaoLoteRPS"; }
  std::string NumeroLote;
  const std::string& Situacao() const { return situacao_; }
  TretSitLote* RetSitLote() const { return retSitLote_.get(); }
  // Asks again, pausing between, while the lote waits; then the situation's texts.
  bool Executar() override;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return Protocolo; }

private:
  bool MontarMensagensSituacao();
  TPausa pausa_;
  std::string situacao_;
  std::unique_ptr<TretSitLote> retSitLote_;
};

class TNFSeConsultarLoteRPS : public TNFSeWebService {
public:
  TNFSeConsultarLoteRPS(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeConsultarLoteRPS"; }
  std::string NumeroLote;
  const std::string& Situacao() const { return situacao_; }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;

private:
  std::string situacao_;
};

class TNFSeConsultarNFSeRPS : public TNFSeWebService {
public:
  TNFSeConsultarNFSeRPS(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeConsultarNFSeRPS"; }
  std::string NumeroRps, Serie, Tipo, NumeroLote;
  int CodMunicipioTOM = 0;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroRps + Serie; }
};

class TNFSeConsultarNFSe : public TNFSeWebService {
public:
  TNFSeConsultarNFSe(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeConsultarNFSe"; }
  rtl::TDateTime DataInicial = 0, DataFinal = 0;
  std::string NumeroNFSe;
  int Pagina = 0;
  std::string CNPJTomador, IMTomador, NomeInter, CNPJInter, IMInter, Serie, NumeroLote;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
};

class TNFSeCancelarNFSe : public TNFSeWebService {
public:
  TNFSeCancelarNFSe(TRUViNFSe& owner, TNotasFiscais& notas);
  ~TNFSeCancelarNFSe() override;
  std::string ClassName() const override { return "TNFSeCancelarNFSe"; }
  std::string NumeroNFSe, CodigoVerificacao, CodigoCancelamento, MotivoCancelamento;
  std::string NumeroLote, ChaveAcesso, SerieNFSe, SerieRps, NumeroRps;
  double ValorNFSe = 0;
  rtl::TDateTime DataHora() const { return dataHora_; }
  TretCancNFSe* RetCancNFSe() const { return retCancNFSe_.get(); }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  void GravarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroNFSe; }

private:
  rtl::TDateTime dataHora_ = 0;
  std::unique_ptr<TretCancNFSe> retCancNFSe_;
};

// Cancels NumeroNFSe and issues its replacement from the RPS of the notes list in one
// request; the answer's NFS-e are merged into the list.
class TNFSeSubstituirNFSe : public TNFSeWebService {
public:
  TNFSeSubstituirNFSe(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeSubstituirNFSe"; }
  std::string NumeroNFSe, CodigoCancelamento, MotivoCancelamento;
  const std::string& NumeroRps() const { return numeroRps_; }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroNFSe; }

private:
  std::string numeroRps_;
};

// The session proEL's lote send carries: opened (HashIdent out), then closed (HashIdent
// in). NumeroLote only names the files.
class TNFSeAbrirSessao : public TNFSeWebService {
public:
  TNFSeAbrirSessao(TRUViNFSe& owner, TNotasFiscais& notas);
  ~TNFSeAbrirSessao() override;
  std::string ClassName() const override { return "TNFSeAbrirSessao"; }
  std::string NumeroLote;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroLote; }
};

class TNFSeFecharSessao : public TNFSeWebService {
public:
  TNFSeFecharSessao(TRUViNFSe& owner, TNotasFiscais& notas);
  std::string ClassName() const override { return "TNFSeFecharSessao"; }
  std::string NumeroLote;

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override { return NumeroLote; }
};

// The address at which an NFS-e can be viewed; true when the answer gave one.
class TNFSeConsultarURL : public TNFSeWebService {
public:
  TNFSeConsultarURL(TRUViNFSe& owner, TNotasFiscais& notas);
  ~TNFSeConsultarURL() override;
  std::string ClassName() const override { return "TNFSeConsultarURL"; }
  std::string NumeroLote, NumeroNFSe, CNPJPrestador, Serie, IMPrestador, CodigoTribMun;
  TretURL* RetURL() const { return retURL_.get(); }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;

private:
  std::unique_ptr<TretURL> retURL_;
};

// A request the caller prepared, sent as it is to URLEnvio with SoapActionEnvio; RetWS is
// the answer's SOAP body. Always true once the exchange succeeded.
class TNFSeEnvioWebService : public TNFSeWebService {
public:
  explicit TNFSeEnvioWebService(TRUViNFSe& owner);
  std::string ClassName() const override { return "TNFSeEnvioWebService"; }
  std::string XMLEnvio, URLEnvio, SoapActionEnvio;
  const std::string& Versao() const { return versao_; }

protected:
  void Clear() override;
  void DefinirServicoEAction() override;
  void DefinirURL() override;
  void DefinirDadosMsg() override;
  bool TratarResposta() override;
  std::string GerarPrefixoArquivo() override;
  std::string GerarVersaoDadosSoap() override { return "<versaoDados>" + versao_ + "</versaoDados>"; }
  std::string MontarMensagemErro(const std::exception& e) override;

private:
  std::string versao_;
};

}  // namespace nfse_legacy
