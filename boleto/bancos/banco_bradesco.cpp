#include "boleto/bancos/banco_bradesco.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_citibank.h"
#include "boleto/boleto.h"
#include "boleto/cnab.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// A detail carries the key of the title's NF-e after its 400 columns.
constexpr int kLargurasBradesco400[] = {400, 444};

constexpr TDadosBanco kDadosBradesco{
    .Nome = "BRADESCO",
    .Numero = 237,
    .Digito = 2,
    .TamanhoMaximoNossoNum = 11,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 2,
    .LayoutVersaoArquivo = 84,
    .LayoutVersaoLote = 42,
    .CodigosMoraAceitos = "123",
    .DensidadeGravacao = "06250",
    .CodParametroMovimento = "MX",
    .ModuloMultiplicadorInicial = 0,
    .ModuloMultiplicadorFinal = 7,
    .Larguras400 = kLargurasBradesco400,
};

[[noreturn]] void SemLeiauteBradesco(const std::string& banco, const char* operacao) {
  throw ERUViBoleto(std::string(operacao) + " do " + banco +
                    " não disponível: o leiaute próprio do Bradesco não está construído");
}

constexpr auto kDetalhe400Bradesco = std::to_array<TCampoCnab>({
    {1, 1, '9', "Identificação do registro"},
    {2, 20, '9', "Zeros"},
    {21, 21, '9', "Zero"},
    {22, 24, '9', "Carteira"},
    {25, 29, '9', "Agência"},
    {30, 36, '9', "Conta"},
    {37, 37, 'X', "Dígito da conta"},
    {38, 62, 'X', "Número de controle do participante"},
    {63, 65, '9', "Código do banco ou zeros"},
    {66, 66, '9', "Campo de multa"},
    {67, 70, '9', "Percentual de multa"},
    {71, 81, '9', "Nosso número"},
    {82, 82, 'X', "Dígito do nosso número"},
    {83, 92, '9', "Desconto por dia"},
    {93, 93, '9', "Emissão do boleto"},
    {94, 94, 'X', "Débito automático"},
    {95, 108, 'X', "Brancos"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Número do documento"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 147, '9', "Banco e agência cobradores"},
    {148, 149, 'X', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 160, '9', "Instruções"},
    {161, 173, '9', "Juros de mora por dia"},
    {174, 179, '9', "Data limite para desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Valor do IOF"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do sacado"},
    {221, 234, 'X', "CNPJ/CPF do sacado"},
    {235, 274, 'X', "Nome do sacado"},
    {275, 314, 'X', "Endereço do sacado"},
    {315, 326, 'X', "Brancos"},
    {327, 334, 'X', "CEP do sacado"},
    {335, 349, 'X', "CNPJ/CPF do sacador/avalista"},
    {350, 351, 'X', "Brancos"},
    {352, 394, 'X', "Sacador/avalista"},
    {395, 400, '9', "Número sequencial do registro"},
});
constexpr auto kDetalhe444Bradesco =
    Juntar(kDetalhe400Bradesco, std::to_array<TCampoCnab>({{401, 444, 'X', "Chave da NF-e"}}));

constexpr TCampoCnab kTrailer400Bradesco[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

// The number of the digits of a text, without its leading zeros ("0" for none).
std::string DigitosBradesco(const std::string& texto) {
  const std::string n = SemZerosEsquerda(rtl::OnlyNumber(texto));
  return n.empty() ? "0" : n;
}

// The fine in hundredths of a percent; a fixed fine as its share of the document's value.
int64_t PercentualMultaBradesco(const TRUViTitulo& t) {
  double percentual = t.PercentualMulta;
  if (t.MultaValorFixo) {
    const double valor = t.ValorDocumento().ToDouble();
    percentual = valor > 0 ? t.PercentualMulta / valor * 100 : 0;
  }
  return static_cast<int64_t>(std::llround(percentual * 100));
}

}  // namespace

const TDadosBanco& TRUViBancoBradesco::Dados() { return kDadosBradesco; }

TRUViBancoBradesco::TRUViBancoBradesco(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosBradesco) {}

TRUViBancoBradesco::TRUViBancoBradesco(TRUViBanco& owner, const TDadosBanco& dados)
    : TRUViBancoClass(owner, dados) {}

std::string TRUViBancoBradesco::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoBradesco(fpModulo, rtl::Trim(titulo.Carteira()) + titulo.NossoNumero());
}

std::string TRUViBancoBradesco::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ZerosEsquerda(rtl::OnlyNumber(c.Agencia()), TamanhoAgencia()) + rtl::Trim(titulo.Carteira()) +
         titulo.NossoNumero() + ZerosEsquerda(rtl::RightStr(rtl::Trim(c.Conta()), 7), 7) + "0";
}

void TRUViBancoBradesco::MontarNossoNumeroRemessa(TRUViTitulo& titulo, std::string& nossoNumero,
                                                  std::string& digito) {
  const std::string numero = titulo.NossoNumero();
  const bool vazio = rtl::Trim(numero).empty() || numero.find_first_not_of('0') == std::string::npos;
  if (Cedente().ResponEmissao == tbBancoEmite && vazio) {
    nossoNumero = std::string(static_cast<std::size_t>(CalcularTamMaximoNossoNumero(titulo.Carteira(), numero)), '0');
    digito = "0";
    return;
  }
  nossoNumero = numero;
  digito = rtl::Trim(numero).empty() ? "0" : CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradesco::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return titulo.Carteira() + "/" + titulo.NossoNumero() + "-" + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoBradesco::MontarCampoCodigoCedente(TRUViTitulo&) {
  const TRUViCedente& c = Cedente();
  return c.Agencia() + "-" + c.AgenciaDigito + "/" + c.Conta() + "-" + c.ContaDigito;
}

std::string TRUViBancoBradesco::GerarRegistroHeader240(int) { SemLeiauteBradesco(fpNome, "Remessa CNAB 240"); }

std::string TRUViBancoBradesco::GerarRegistroTransacao240(TRUViTitulo&) {
  SemLeiauteBradesco(fpNome, "Remessa CNAB 240");
}

std::string TRUViBancoBradesco::MontarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const TRUViSacadoAvalista& a = s.SacadoAvalista;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  const std::string carteira = std::to_string(InteiroDef(titulo.Carteira(), 0));
  const std::string contaDigito = ZerosEsquerda(rtl::Trim(c.ContaDigito).substr(0, 1), 1);
  const std::string controle = titulo.SeuNumero.empty() ? titulo.NumeroDocumento : titulo.SeuNumero;
  const std::string documento = titulo.NumeroDocumento.empty() ? titulo.SeuNumero : titulo.NumeroDocumento;
  const std::string movimento =
      MovimentoDoTitulo(titulo, TipoOcorrenciaToCodRemessa(titulo.OcorrenciaOriginal.Tipo), fpNome);
  const rtl::TDateTime desconto = titulo.DataDesconto >= rtl::EncodeDate(2000, 1, 1) ? titulo.DataDesconto : 0;
  std::string linha = MontarRegistro(
      RegistrosCnab()[1],
      {"1", "0", "0", carteira, DigitosBradesco(c.Agencia()), DigitosBradesco(c.Conta()), contaDigito, controle, CodigoBancoRegistro1(),
       titulo.PercentualMulta > 0 ? "2" : "0", std::to_string(PercentualMultaBradesco(titulo)), nossoNumero, digito,
       "0", titulo.CarteiraEnvio == tceCedente ? "2" : "1", "N", "", movimento, documento,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "0", DefineEspecieDoc(titulo), "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), InstrucoesProtestoBaixa400(titulo, movimento),
       Centavos(titulo.ValorMoraJuros), DataCnab(desconto, "ddmmyy"), Centavos(titulo.ValorDesconto),
       Centavos(titulo.ValorIOF), Centavos(titulo.ValorAbatimento), DefineTipoInscricaoSacado(titulo),
       ZerosEsquerda(Documento(s.CNPJCPF), 14), s.NomeSacado, s.Logradouro + " " + s.Numero + " " + s.Complemento + " " + s.Bairro, "",
       s.CEP, ZerosEsquerda(Documento(a.CNPJCPF), 15), "", a.NomeAvalista, std::to_string(remessa.Count() + 1)});
  if (titulo.ListaDadosNFe.Count() > 0) linha += titulo.ListaDadosNFe.Items(0).ChaveNFe;
  return linha;
}

void TRUViBancoBradesco::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacadoAvalista& a = titulo.Sacado.SacadoAvalista;
  remessa.Add(rtl::UpperCase(MontarRegistroTransacao400(titulo, remessa)));
  const std::string mensagem = MontaInstrucoesCNAB400(titulo, remessa.Count());
  if (!mensagem.empty()) remessa.Add(rtl::UpperCase(mensagem));
  if (a.NomeAvalista.empty()) return;
  std::string nossoNumero, digito;
  MontarNossoNumeroRemessa(titulo, nossoNumero, digito);
  std::string cep = rtl::OnlyNumber(a.CEP);
  cep = cep.substr(0, 8) + std::string(8 - std::min<std::size_t>(cep.size(), 8), '0');
  remessa.Add(rtl::UpperCase(MontarRegistro(
      RegistrosCnab()[4],
      {"7", rtl::Trim(a.Logradouro + " " + a.Numero + " " + a.Bairro), cep, a.Cidade, a.UF, "",
       std::to_string(InteiroDef(titulo.Carteira(), 0)), DigitosBradesco(c.Agencia()), DigitosBradesco(c.Conta()),
       ZerosEsquerda(rtl::Trim(c.ContaDigito).substr(0, 1), 1), nossoNumero, digito,
       std::to_string(remessa.Count() + 1)})));
}

std::string TRUViBancoBradesco::DigitosSemZeros(const std::string& texto) { return DigitosBradesco(texto); }

std::string TRUViBancoBradesco::CodigoBancoRegistro1() const { return "000"; }

std::vector<TRegistroCnab> TRUViBancoBradesco::RegistrosComHeader400(std::span<const TCampoCnab> header) {
  return {
      {"Header", 400, Marca400('0'), header},
      {"Transação", 400, Marca400('1'), kDetalhe400Bradesco},
      {"Transação com NF-e", 444, Marca400('1'), kDetalhe444Bradesco},
      RegistroMensagem400CitiBank(),
      RegistroAvalista400CitiBank(),
      {"Trailer", 400, Marca400('9'), kTrailer400Bradesco},
  };
}

std::span<const TRegistroCnab> TRUViBancoBradesco::RegistrosCnab() const {
  // Built at the first call: the message and guarantor records are Citibank's, in another unit.
  static const std::vector<TRegistroCnab> registros = RegistrosComHeader400(RegistrosGenericos400()[0].Campos);
  return registros;
}

void TRUViBancoBradesco::LerRetorno400(const TLinhasRetorno& retorno) {
  ExigirDetalheRetorno(Boleto(), retorno);
  const TRestaurar<int> tamanho(fpTamanhoMaximoNossoNum);
  if (Boleto().LerNossoNumeroCompleto) ++fpTamanhoMaximoNossoNum;
  TRUViBancoClass::LerRetorno400(retorno);
}

void TRUViBancoBradesco::LerRetorno400Transacao4(std::string_view linha, TRUViTitulo* titulo) {
  LerPixTransacao4(linha, titulo);
}

// --- Athena, Multiplica, Petra ---------------------------------------------------------------

namespace {

constexpr TCampoCnab kHeader400RemessaPropria[] = {
    {1, 11, 'X', "Identificação do registro, do arquivo e do serviço"},
    {12, 26, 'X', "Identificação do serviço"},
    {27, 46, 'X', "Código da empresa"},
    {47, 76, 'X', "Nome da empresa"},
    {77, 79, '9', "Código do banco"},
    {80, 94, 'X', "Nome do banco"},
    {95, 100, '9', "Data de gravação"},
    {101, 107, 'X', "Brancos"},
    {108, 110, 'B', "Parâmetro de movimento"},
    {111, 117, '9', "Número da remessa"},
    {118, 394, 'X', "Brancos"},
    {395, 400, '9', "Número sequencial do registro"},
};

}  // namespace

TRUViBancoBradescoRemessaPropria::TRUViBancoBradescoRemessaPropria(TRUViBanco& owner, std::string_view nomeBanco)
    : TRUViBancoBradesco(owner), nomeBanco_(nomeBanco) {}

std::span<const TRegistroCnab> TRUViBancoBradescoRemessaPropria::RegistrosCnab() const {
  static const std::vector<TRegistroCnab> registros = RegistrosComHeader400(kHeader400RemessaPropria);
  return registros;
}

void TRUViBancoBradescoRemessaPropria::GerarRegistroHeader400(int numeroRemessa, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  remessa.Add(rtl::UpperCase(MontarRegistro(
      RegistrosCnab()[0], {"01REMESSA01", "COBRANCA", ZerosEsquerda(c.CodigoCedente, 20), c.NomeCedente, "237",
                           nomeBanco_, DataCnab(Agora(), "ddmmyy"), "", CodParametroMovimento(),
                           std::to_string(numeroRemessa), "", "1"})));
}

void TRUViBancoBradescoRemessaPropria::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  std::string linha = MontarRegistroTransacao400(titulo, remessa);
  linha.replace(20, 17, std::string(17, '0'));
  remessa.Add(rtl::UpperCase(linha));
}

// --- QI SCD, UY3 ---------------------------------------------------------------------------------

namespace {

TDadosBanco DadosQITech() {
  TDadosBanco d = TRUViBancoBradesco::Dados();
  d.Nome = "QI SCD";
  d.Numero = 329;
  return d;
}

TDadosBanco DadosUY3() {
  TDadosBanco d = TRUViBancoBradesco::Dados();
  d.Nome = "UY3";
  d.Numero = 457;
  return d;
}

}  // namespace

TRUViBancoQITechSCD::TRUViBancoQITechSCD(TRUViBanco& owner) : TRUViBancoBradesco(owner, DadosQITech()) {}

std::string TRUViBancoQITechSCD::GetLocalPagamento() { return "Pagável preferencialmente na QI SCD"; }

std::string TRUViBancoQITechSCD::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo,
                                                             const std::string& codMotivo) {
  const std::string texto = TRUViBancoBradesco::CodMotivoRejeicaoToDescricao(tipo, codMotivo);
  return rtl::StringReplace(rtl::StringReplace(texto, "Bradesco Expresso", "QI Tech",
                                               rtl::rfReplaceAll | rtl::rfIgnoreCase),
                            "Bradesco", "QI Tech", rtl::rfReplaceAll | rtl::rfIgnoreCase);
}

TRUViBancoUY3::TRUViBancoUY3(TRUViBanco& owner) : TRUViBancoBradesco(owner, DadosUY3()) {}

}  // namespace boleto
