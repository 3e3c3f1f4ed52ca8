// The boleto component: TRUViBoleto owns the bank facade (TRUViBanco, whose layout object the
// bank-type factory creates), the issuer (TRUViCedente) and the list of titles
// (TRUViTitulo). Titles and issuer keep a pointer to the component that owns them and ask
// its bank for sizes and rules as their setters run. One component is used by one thread at
// a time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "boleto/banco_class.h"
#include "boleto/boleto_tipos.h"
#include "boleto/boleto_ws.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/owned_collection.h"
#include "platform/rtl/string_list.h"

namespace boleto {

class TRUViBoleto;

// The bank of the component. Every bank operation forwards to the layout object that
// SetTipoCobranca created; with no bank type set, Layout() raises ERUViBoleto.
class TRUViBanco {
public:
  explicit TRUViBanco(TRUViBoleto& owner);
  ~TRUViBanco();
  TRUViBanco(const TRUViBanco&) = delete;
  TRUViBanco& operator=(const TRUViBanco&) = delete;

  TRUViTipoCobranca TipoCobranca() const { return tipoCobranca_; }
  // The factory: creates the layout of `tipo` and frees the old one. A type whose layout
  // is not built raises ERUViBoleto "... não disponível", an unknown one "Tipo de cobrança
  // inválido: n"; either way the current layout stays. cobNenhum frees the layout.
  void SetTipoCobranca(TRUViTipoCobranca tipo);

  TRUViBancoClass& Layout() const;
  bool TemLayout() const { return layout_ != nullptr; }
  TRUViBoleto& RUViBoleto() const { return *owner_; }

  int Numero() const { return Layout().Numero(); }
  int Digito() const { return Layout().Digito(); }
  std::string Nome() const { return Layout().Nome(); }
  int NumeroCorrespondente() const { return Layout().NumeroCorrespondente(); }
  int TamanhoAgencia() const { return Layout().TamanhoAgencia(); }
  int TamanhoConta() const { return Layout().TamanhoConta(); }
  int TamanhoCarteira() const { return Layout().TamanhoCarteira(); }
  int TamanhoNumeroDocumento() const { return Layout().TamanhoNumeroDocumento(); }
  int TamanhoMaximoNossoNum() const { return Layout().TamanhoMaximoNossoNum(); }
  void SetTamanhoMaximoNossoNum(int v) { Layout().SetTamanhoMaximoNossoNum(v); }
  int LayoutVersaoArquivo() const { return Layout().LayoutVersaoArquivo(); }
  void SetLayoutVersaoArquivo(int v) { Layout().SetLayoutVersaoArquivo(v); }
  int LayoutVersaoLote() const { return Layout().LayoutVersaoLote(); }
  void SetLayoutVersaoLote(int v) { Layout().SetLayoutVersaoLote(v); }
  std::string CodigosMoraAceitos() const { return Layout().CodigosMoraAceitos(); }
  const rtl::TStringList& OrientacoesBanco() const { return Layout().OrientacoesBanco(); }
  // The text set here, or the layout's payment place when none is.
  std::string LocalPagamento() const;
  void SetLocalPagamento(const std::string& v) { localPagamento_ = v; }

  std::string CalcularDigitoVerificador(TRUViTitulo& t) { return Layout().CalcularDigitoVerificador(t); }
  std::string CalcularFatorVencimento(rtl::TDateTime d) { return Layout().CalcularFatorVencimento(d); }
  std::string MontarCodigoBarras(TRUViTitulo& t) { return Layout().MontarCodigoBarras(t); }
  std::string MontarLinhaDigitavel(const std::string& cb, TRUViTitulo& t) {
    return Layout().MontarLinhaDigitavel(cb, t);
  }
  std::string MontarCampoNossoNumero(TRUViTitulo& t) { return Layout().MontarCampoNossoNumero(t); }
  std::string MontarCampoCodigoCedente(TRUViTitulo& t) { return Layout().MontarCampoCodigoCedente(t); }
  std::string MontarCampoCarteira(TRUViTitulo& t) { return Layout().MontarCampoCarteira(t); }
  TRUViTipoOcorrencia CodOcorrenciaToTipo(int c) { return Layout().CodOcorrenciaToTipo(c); }
  std::string TipoOcorrenciaToCod(TRUViTipoOcorrencia t) { return Layout().TipoOcorrenciaToCod(t); }
  std::string TipoOcorrenciaToDescricao(TRUViTipoOcorrencia t) {
    return Layout().TipoOcorrenciaToDescricao(t);
  }
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia t, int m) {
    return Layout().CodMotivoRejeicaoToDescricao(t, m);
  }
  std::string CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia t, const std::string& m) {
    return Layout().CodMotivoRejeicaoToDescricao(t, m);
  }
  TRUViTipoOcorrencia CodOcorrenciaToTipoRemessa(int c) { return Layout().CodOcorrenciaToTipoRemessa(c); }
  std::string TipoOcorrenciaToCodRemessa(TRUViTipoOcorrencia t) {
    return Layout().TipoOcorrenciaToCodRemessa(t);
  }

private:
  TRUViBoleto* owner_;
  TRUViTipoCobranca tipoCobranca_ = cobNenhum;
  std::unique_ptr<TRUViBancoClass> layout_;
  std::string localPagamento_;
};

// The issuer's credentials at the bank's web service.
struct TRUViCedenteWS {
  std::string ClientID;
  std::string ClientSecret;
  std::string KeyUser;
  std::string Scope;
  bool IndicadorPix = false;
};

struct TRUViCedentePIX {
  TRUViPIXTipoChave TipoChavePIX = tchNenhuma;
  std::string Chave;
};

// The issuer (beneficiary). Agencia, Conta and CNPJCPF normalise what they are given.
class TRUViCedente {
public:
  explicit TRUViCedente(TRUViBoleto& owner) : owner_(&owner) {}

  std::string NomeCedente;
  std::string CodigoCedente;
  std::string CodigoTransmissao;
  std::string Convenio;
  std::string Modalidade;
  std::string Operacao;
  std::string AgenciaDigito;
  std::string ContaDigito;
  std::string DigitoVerificadorAgenciaConta;
  std::string Logradouro;
  std::string NumeroRes;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
  std::string Telefone;
  TRUViPessoaCedente TipoInscricao = pJuridica;
  TRUViResponEmissao ResponEmissao = tbCliEmite;
  TRUViCaracTitulo CaracTitulo = tcSimples;
  TRUViTipoCarteira TipoCarteira = tctSimples;
  int TipoDocumento = 1;
  TRUViIdentDistribuicao IdentDistribuicao = tbClienteDistribui;
  TRUViCedentePIX PIX;
  TRUViCedenteWS CedenteWS;

  const std::string& Agencia() const { return agencia_; }
  // A numeric value is zero-filled on the left to the bank's agency length (a longer one
  // is kept); anything else is stored as given.
  void SetAgencia(const std::string& v);
  const std::string& Conta() const { return conta_; }
  // The same with the bank's account length.
  void SetConta(const std::string& v);
  const std::string& CNPJCPF() const { return cnpjcpf_; }
  // Keeps letters and digits, upper-cased; empty stays empty. A natural person or 11
  // characters is a CPF of the last 11, anything else a CNPJ of the last 14, stored
  // formatted; an invalid number raises ERUViBoleto "CPF inválido: ..." / "CNPJ inválido: ...".
  void SetCNPJCPF(const std::string& v);

  TRUViBoleto& RUViBoleto() const { return *owner_; }

private:
  TRUViBoleto* owner_;
  std::string agencia_;
  std::string conta_;
  std::string cnpjcpf_;
};

struct TRUViSacadoAvalista {
  TRUViPessoa Pessoa = pNenhum;
  std::string NomeAvalista;
  std::string CNPJCPF;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
};

// The payer; every text is stored as given.
struct TRUViSacado {
  TRUViPessoa Pessoa = pNenhum;
  std::string NomeSacado;
  std::string CNPJCPF;
  std::string Logradouro;
  std::string Numero;
  std::string Complemento;
  std::string Bairro;
  std::string Cidade;
  std::string UF;
  std::string CEP;
  std::string Email;
  TRUViSacadoAvalista SacadoAvalista;
};

// A title's occurrence; its code and description are the bank's, in the layout in force.
class TRUViOcorrencia {
public:
  explicit TRUViOcorrencia(TRUViBoleto& owner) : owner_(&owner) {}
  TRUViTipoOcorrencia Tipo = toRemessaRegistrar;
  std::string Descricao() const;
  std::string CodigoBanco() const;

private:
  TRUViBoleto* owner_;
};

struct TRUViTituloLiquidacao {
  int Banco = 0;
  std::string Agencia;
  std::string Origem;
  std::string FormaPagto;
};

struct TRUViDadosNFe {
  std::string NumNFe;
  rtl::Currency ValorNFe;
  rtl::TDateTime EmissaoNFe = 0;
  std::string ChaveNFe;
};
using TRUViListadeNFes = rtl::TOwnedCollection<TRUViDadosNFe>;

// The PIX data of a title.
struct TRUViBoletoPIXQRCode {
  std::string txId;
  std::string url;
  std::string emv;
  // The EMV BR Code of a dynamic PIX (point of initiation "12"), its merchant account
  // holding the location URL (without "https://"), with the issuer's name (25 characters),
  // city (15) and CEP, the transaction id "***" and the CRC16; stores url, txId and emv.
  // An empty URL or transaction id raises ERUViBoleto "URL e TXID é obrigatório!".
  void PIXQRCodeDinamico(const std::string& aUrl, const std::string& aTxId, TRUViTitulo& titulo);
};

class TRUViTitulo {
public:
  explicit TRUViTitulo(TRUViBoleto& owner);

  // Digits only, zero-filled to the bank's CalcularTamMaximoNossoNumero(Carteira, ...);
  // longer raises ERUViBoleto "Tamanho Máximo do Nosso Número é: <n>".
  const std::string& NossoNumero();
  void SetNossoNumero(const std::string& v);
  const std::string& Carteira() const { return carteira_; }
  // A numeric carteira is zero-filled to the bank's carteira length.
  void SetCarteira(const std::string& v);
  const std::string& CodigoMora() const { return codigoMora_; }
  // A code the bank does not accept raises ERUViBoleto "Código de Mora/Juros informado não
  // é permitido para este banco!" and keeps the current one.
  void SetCodigoMora(const std::string& v);
  rtl::TDateTime Vencimento() const { return vencimento_; }
  // Stores the date; with a date, a set DataProtesto gives DiasDeProtesto, or a positive
  // DiasDeProtesto gives DataProtesto (weekdays with diUteis), and the same for negativação.
  void SetVencimento(rtl::TDateTime v);
  rtl::Currency ValorDocumento() const { return valorDocumento_; }
  // Rounded to 2 decimals, ties to even.
  void SetValorDocumento(rtl::Currency v);

  TRUViCarteiraEnvio CarteiraEnvio = tceCedente;
  int Parcela = 1;
  int QtdeParcelas = 1;
  rtl::TDateTime DataDocumento = 0;
  rtl::TDateTime DataProcessamento = 0;
  rtl::TDateTime DataAbatimento = 0;
  rtl::TDateTime DataDesconto = 0;
  rtl::TDateTime DataDesconto2 = 0;
  rtl::TDateTime DataDesconto3 = 0;
  rtl::TDateTime DataMoraJuros = 0;
  rtl::TDateTime DataMulta = 0;
  rtl::TDateTime DataProtesto = 0;
  rtl::TDateTime DataNegativacao = 0;
  rtl::TDateTime DataBaixa = 0;
  rtl::TDateTime DataLimitePagto = 0;
  rtl::TDateTime DataOcorrencia = 0;
  rtl::TDateTime DataCredito = 0;
  rtl::Currency ValorDesconto;
  rtl::Currency ValorDesconto2;
  rtl::Currency ValorDesconto3;
  rtl::Currency ValorDescontoAntDia;  // the discount for each day paid early
  rtl::Currency ValorIOF;
  rtl::Currency ValorAbatimento;
  rtl::Currency ValorDespesaCobranca;
  rtl::Currency ValorOutrasDespesas;
  rtl::Currency ValorOutrosCreditos;
  rtl::Currency ValorPago;
  rtl::Currency ValorRecebido;
  double ValorMoraJuros = 0;
  double PercentualMulta = 0;
  bool MultaValorFixo = false;
  // How PercentualMulta reads where a layout writes a fine code: a percentage unless set.
  TRUViCodigoMulta CodigoMulta = cmPercentual;
  // The discount code of the layouts that write one from the title (Unicred).
  TRUViCodigoDesconto CodigoDesconto = cdSemDesconto;
  bool Verso = false;
  std::string NumeroDocumento;
  std::string SeuNumero;
  std::string NossoNumeroCorrespondente;  // the correspondent bank's own number, read from a return
  std::string EspecieDoc;
  std::string EspecieMod;
  std::string UsoBanco;
  std::string LocalPagamento;
  std::string Instrucao1;
  std::string Instrucao2;
  std::string Instrucao3;
  std::string CodigoLiquidacao;
  std::string CodigoLiquidacaoDescricao;
  TRUViAceiteTitulo Aceite = atNao;
  TRUViCaracTitulo CaracTitulo = tcSimples;
  TRUViTipoDesconto TipoDesconto = tdNaoConcederDesconto;
  TRUViTipoDesconto TipoDesconto2 = tdNaoConcederDesconto;
  TRUViTipoDesconto TipoDesconto3 = tdNaoConcederDesconto;
  TRUViCodigoJuros CodigoMoraJuros = cjIsento;
  TRUViTipoDiasIntrucao TipoDiasProtesto = diCorridos;
  TRUViTipoDiasIntrucao TipoDiasNegativacao = diCorridos;
  TRUViCodigoNegativacao CodigoNegativacao = cnNenhum;
  TTipo_Pagamento TipoPagamento = tpNao_Aceita_Valor_Divergente;
  int DiasDeProtesto = 0;
  int DiasDeNegativacao = 0;
  rtl::TStringList Mensagem;
  rtl::TStringList MotivoRejeicaoComando;
  rtl::TStringList DescricaoMotivoRejeicaoComando;
  TRUViOcorrencia OcorrenciaOriginal;
  TRUViSacado Sacado;
  TRUViTituloLiquidacao Liquidacao;
  TRUViListadeNFes ListaDadosNFe;
  TRUViBoletoPIXQRCode QrCode;

  TRUViBoleto& RUViBoleto() const { return *owner_; }

private:
  TRUViBoleto* owner_;
  std::string nossoNumero_;
  std::string carteira_;
  std::string codigoMora_;
  rtl::TDateTime vencimento_ = 0;
  rtl::Currency valorDocumento_;
};

// The owned titles in their order; an index outside the list raises
// rtl::EArgumentOutOfRangeException.
class TListadeBoletos {
public:
  int Count() const { return static_cast<int>(itens_.size()); }
  TRUViTitulo& operator[](int i) const;
  TRUViTitulo& Objects(int i) const { return (*this)[i]; }
  void Clear() { itens_.clear(); }
  TRUViTitulo& Add(TRUViBoleto& owner);

private:
  std::vector<std::unique_ptr<TRUViTitulo>> itens_;
};

struct TRUViBoletoConfiguracoes {
  TRUViWebService WebService;
};

class TRUViBoleto {
public:
  TRUViBoleto();
  ~TRUViBoleto();
  TRUViBoleto(const TRUViBoleto&) = delete;
  TRUViBoleto& operator=(const TRUViBoleto&) = delete;

  TRUViBanco& Banco() { return *banco_; }
  const TRUViBanco& Banco() const { return *banco_; }
  TRUViCedente& Cedente() { return *cedente_; }
  const TRUViCedente& Cedente() const { return *cedente_; }
  TListadeBoletos& ListadeBoletos() { return lista_; }
  // A new title appended to ListadeBoletos.
  TRUViTitulo& CriarTituloNaLista() { return lista_.Add(*this); }

  TRUViLayoutRemessa LayoutRemessa = c400;
  bool Homologacao = false;
  bool LerNossoNumeroCompleto = false;
  bool LeCedenteRetorno = false;
  std::string NomeArqRetorno;
  int NumeroArquivo = 0;
  rtl::TDateTime DataArquivo = 0;
  rtl::TDateTime DataCreditoLanc = 0;
  // What the last return read passed over without refusing the file (an issuer document the
  // issuer does not accept); emptied by LerRetorno.
  rtl::TStringList AlertasRetorno;
  TRUViBoletoConfiguracoes Configuracoes;

  // Where GerarRemessa writes: the folder (created when missing; empty: the current one) and
  // the file name, which the caller gives (a bank that names its files does so when it is
  // empty: TRUViBancoClass::CalcularNomeArquivoRemessa). Accents are removed from the file when
  // RemoveAcentosArqRemessa is set; either way every character becomes one Windows-1252 byte
  // (what the code page lacks becomes "?").
  std::string DirArqRemessa;
  std::string NomeArqRemessa;
  bool RemoveAcentosArqRemessa = false;
  // The return file LerRetorno reads: NomeArqRetorno as given, else inside DirArqRetorno.
  std::string DirArqRetorno;
  // The moment the remittance headers carry; 0: the clock when GerarRemessa starts.
  rtl::TDateTime DataGeracao = 0;

  // The bank type of a return file's bank code: 104 cobCaixaEconomica, 33 and 353
  // cobSantander, 41 cobBanrisul, 422 cobBancoSafra, 756 cobBancoob, 133 cobBancoCresol,
  // 21 cobBanestes, 47 cobBanese, 70 cobBRB, 389 cobBancoMercantil, 3 cobBancoDaAmazonia,
  // 85 cobBancoCECRED, 97 cobCrediSIS, 237
  // cobBradesco (cobBancoCresolSCRS, the Bradesco layout of the Cresol cooperatives, while
  // Bradesco's own is not built); any other code raises ERUViBoleto "Erro ao configurar o
  // tipo de cobrança." CR LF "Número do Banco inválido: n".
  static TRUViTipoCobranca GetTipoCobranca(int numeroBanco, const std::string& carteira = "");

  // The remittance engine: checks the titles and the issuer's required data, has the bank's
  // layout write its header, one transaction per title and its trailer in LayoutRemessa, and
  // writes the file (every line 240 or 400 bytes and CR LF; a line of another width is
  // refused). Returns the file's path. Raises ERUViBoleto for an empty list, missing issuer
  // data, an unset file name or a folder that cannot be made; the layout's refusals pass
  // through; nothing is written when anything fails.
  std::string GerarRemessa(int numeroRemessa);
  // The return engine: reads the return file, picks CNAB 240 or 400 from its first line,
  // checks that the file is of the component's bank (or, with LeCedenteRetorno, switches to
  // the file's bank) and has the layout fill ListadeBoletos and the issuer. A byte-order mark
  // and blank lines at the end are dropped, and each line is brought to the layout's record
  // width (TLinhasRetorno::AjustarLarguras). Raises ERUViBoleto for a missing name or file, an
  // empty file, a first line of neither layout, a file of another bank, a line whose text runs
  // past the layout's widths (naming it), or a file whose last line is not the layout's
  // trailer ("Arquivo de retorno incompleto: ..."), each with ListadeBoletos empty; the
  // layout's refusals pass through.
  void LerRetorno();
  // The web-service exchange of the titles: checks the bank and the list (empty: ERUViBoleto
  // "Lista de Boletos está vazia", except for the plain list query, sent once without a
  // title), empties the answers, has the bank's client (boleto_ws.h) build and send each
  // title's request with Configuracoes.WebService.Operacao and read its answer, one answer
  // per title in list order. No answer, or a status outside 200-207, raises ERUViBoleto
  // "Erro: " + the transport's message, or the bank's return code, a line break and its
  // message (the answer stays in the list). True when every title was answered.
  bool Enviar();
  int TotalListaRetornoWeb() const { return static_cast<int>(retornoWeb_.size()); }
  // An index outside the list raises rtl::EArgumentOutOfRangeException.
  TRUViBoletoRetornoWS& ListaRetornoWeb(int indice);

  // The moment of the remittance being written (DataGeracao, or the clock read once when it
  // started); outside GerarRemessa, DataGeracao or now.
  rtl::TDateTime MomentoRemessa() const;

private:
  rtl::TDateTime momentoRemessa_ = 0;
  std::unique_ptr<TRUViBanco> banco_;
  std::unique_ptr<TRUViCedente> cedente_;
  TListadeBoletos lista_;
  std::vector<TRUViBoletoRetornoWS> retornoWeb_;
};

}  // namespace boleto
