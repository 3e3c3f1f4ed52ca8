#include "boleto/bancos/banco_original.h"

#include <cstdint>

#include "boleto/banco_class_internal.h"
#include "boleto/bancos/banco_abc.h"
#include "boleto/bancos/banco_industrial.h"
#include "boleto/bancos/banco_vortx.h"
#include "boleto/boleto.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace boleto {

namespace {

// Detail (type 1), CNAB 400 — Banco Original's remittance layout.
constexpr TCampoCnab kDetalheOriginal400[] = {
    {1, 1, '9', "Identificação do registro"},
    {2, 3, '9', "Tipo de inscrição"},
    {4, 17, '9', "Número de inscrição"},
    {18, 37, 'X', "Código do beneficiário"},
    {38, 62, 'X', "Uso da empresa"},
    {63, 72, '9', "Nosso número"},
    {73, 73, '9', "Dígito do nosso número"},
    {74, 89, 'X', "Brancos"},
    {90, 90, '9', "Código da multa"},
    {91, 103, '9', "Percentual da multa"},
    {104, 105, '9', "Indicador de multa"},
    {106, 107, 'X', "Brancos"},
    {108, 108, 'X', "Código de emissão"},
    {109, 110, '9', "Código de ocorrência"},
    {111, 120, 'X', "Seu número"},
    {121, 126, '9', "Data de vencimento"},
    {127, 139, '9', "Valor do título"},
    {140, 142, '9', "Código do banco"},
    {143, 146, '9', "Agência cobradora"},
    {147, 147, '9', "Dígito da agência cobradora"},
    {148, 149, '9', "Espécie do título"},
    {150, 150, 'X', "Aceite"},
    {151, 156, '9', "Data de emissão"},
    {157, 158, '9', "Primeira instrução"},
    {159, 160, '9', "Segunda instrução"},
    {161, 173, '9', "Juros de mora"},
    {174, 179, '9', "Data do desconto"},
    {180, 192, '9', "Valor do desconto"},
    {193, 205, '9', "Zeros"},
    {206, 218, '9', "Valor do abatimento"},
    {219, 220, '9', "Tipo de inscrição do pagador"},
    {221, 234, '9', "Número de inscrição do pagador"},
    {235, 264, 'X', "Nome do pagador"},
    {265, 274, 'X', "Brancos"},
    {275, 314, 'X', "Endereço do pagador"},
    {315, 326, 'X', "Bairro do pagador"},
    {327, 334, '9', "CEP do pagador"},
    {335, 349, 'X', "Cidade do pagador"},
    {350, 351, 'X', "UF do pagador"},
    {352, 391, 'X', "Brancos"},
    {392, 393, '9', "Prazo de protesto"},
    {394, 394, '9', "Moeda"},
    {395, 400, '9', "Número sequencial do registro"},
};

// ABC Brasil's header, message and trailer around the bank's own detail.
const TRegistroCnab kRegistrosOriginal[] = {
    RegistrosCnab400ABC()[0],
    {"Detalhe", 400, Marca400('1'), kDetalheOriginal400},
    RegistrosCnab400ABC()[3],
    RegistrosCnab400ABC()[5],
};

constexpr TDadosBanco kDadosOriginal{
    .Nome = "ORIGINAL",
    .Numero = 212,
    .Digito = 7,
    .TamanhoMaximoNossoNum = 10,
    .TamanhoAgencia = 4,
    .TamanhoConta = 7,
    .TamanhoCarteira = 3,
    .Ocorrencias = &kOcorrenciasIndustrialOriginal,
};

constexpr TEspecieBanco kEspeciesOriginal[] = {{"DM", "01"}, {"NP", "02"}, {"CH", "03"}, {"LC", "04"},
                                               {"RC", "05"}, {"AP", "08"}, {"DS", "12"}};

// A part of the barcode's free field zero-filled to its width; a longer one raises ERUViBoleto
// rather than lose digits.
std::string ParteCampoLivreOriginal(const std::string& texto, int largura, std::string_view campo) {
  if (static_cast<int>(texto.size()) > largura)
    throw ERUViBoleto("Banco ORIGINAL: " + std::string(campo) + " \"" + texto + "\" não cabe nos " +
                      std::to_string(largura) + " dígitos do campo livre do código de barras");
  return ZerosEsquerda(texto, largura);
}

}  // namespace

TRUViBancoOriginal::TRUViBancoOriginal(TRUViBanco& owner) : TRUViBancoClass(owner, kDadosOriginal) {}

std::string TRUViBancoOriginal::GetLocalPagamento() { return "Pagavel em qualquer banco até o vencimento."; }

std::string TRUViBancoOriginal::CalcularDigitoVerificador(TRUViTitulo& titulo) {
  return DigitoNossoNumeroABC(Cedente().Agencia(), titulo.Carteira(), titulo.NossoNumero());
}

std::string TRUViBancoOriginal::MontarCodigoBarras(TRUViTitulo& titulo) {
  int64_t numero = 0;
  if (!rtl::TryStrToInt64(titulo.NossoNumero(), numero) || numero == 0)
    throw rtl::Exception("Banco " + fpNome + ":: Nosso Número não Informado");
  return TRUViBancoClass::MontarCodigoBarras(titulo);
}

std::string TRUViBancoOriginal::DefineCampoLivreCodigoBarras(TRUViTitulo& titulo) {
  const TRUViCedente& c = Cedente();
  return ParteCampoLivreOriginal(c.Agencia(), 4, "Agência") + ParteCampoLivreOriginal(titulo.Carteira(), 3, "Carteira") +
         ParteCampoLivreOriginal(c.Operacao, 7, "Operação") +
         ParteCampoLivreOriginal(titulo.NossoNumero(), 10, "Nosso Número") + CalcularDigitoVerificador(titulo);
}

std::string TRUViBancoOriginal::MontarCampoNossoNumero(TRUViTitulo& titulo) {
  return NossoNumeroImpressoABC(Cedente(), titulo, CalcularDigitoVerificador(titulo));
}

std::string TRUViBancoOriginal::MontarCampoCodigoCedente(TRUViTitulo&) { return CodigoCedenteImpressoABC(Cedente()); }

std::string TRUViBancoOriginal::TipoOcorrenciaToDescricao(TRUViTipoOcorrencia tipo) {
  return DescricaoOcorrenciaIndustrialOriginal(tipo);
}

std::string TRUViBancoOriginal::CodMotivoRejeicaoToDescricao(TRUViTipoOcorrencia tipo, const std::string& codMotivo) {
  return MotivoIndustrialOriginal(tipo, codMotivo);
}

std::span<const TRegistroCnab> TRUViBancoOriginal::RegistrosCnab() const { return kRegistrosOriginal; }

std::string TRUViBancoOriginal::DefineCodigoBeneficiario() {
  const TRUViCedente& c = Cedente();
  return "090" + ZerosEsquerda(c.Agencia(), 4) + ZerosEsquerda(c.AgenciaDigito, 1) + ZerosEsquerda(c.Operacao, 7);
}

void TRUViBancoOriginal::GerarRegistroHeader400(int, rtl::TStringList& remessa) {
  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosOriginal[0], {"01REMESSA01", "COBRANCA", DefineCodigoBeneficiario(), Cedente().NomeCedente,
                              std::to_string(fpNumero), "BANCO ORIGINAL", DataCnab(Agora(), "ddmmyy"), "", "000001"})));
}

void TRUViBancoOriginal::GerarRegistroTransacao400(TRUViTitulo& titulo, rtl::TStringList& remessa) {
  const TRUViCedente& c = Cedente();
  const TRUViSacado& s = titulo.Sacado;
  const std::string movimento = MovimentoDoTitulo(titulo, "01", fpNome);
  // The bank takes a percentage; a fixed amount without one is flagged by code "1" alone.
  std::string codigoMulta = "0", valorMulta = "0";
  if (titulo.PercentualMulta > 0) {
    codigoMulta = "2";
    valorMulta = PercentualMultaDoValor(titulo, "Original");
  } else if (titulo.MultaValorFixo) {
    codigoMulta = "1";
  }
  const bool bancoEmite = c.ResponEmissao == tbBancoEmite || c.ResponEmissao == tbBancoReemite;
  const TEspecieBanco* especie = ProcurarEspecie(kEspeciesOriginal, titulo.EspecieDoc);
  int64_t diasProtesto = titulo.DiasDeProtesto;
  if (diasProtesto == 0 && titulo.DataProtesto > 0) diasProtesto = DiasEntre(titulo.Vencimento(), titulo.DataProtesto);
  const std::string prazoProtesto = diasProtesto > 0 ? DiasCnab(titulo, diasProtesto, 2, "DiasDeProtesto") : "0";

  remessa.Add(rtl::UpperCase(MontarRegistro(
      kRegistrosOriginal[1],
      {"1", c.TipoInscricao == pFisica ? "01" : "02", Documento(c.CNPJCPF()), DefineCodigoBeneficiario(),
       titulo.SeuNumero, titulo.NossoNumero(), CalcularDigitoVerificador(titulo), "", codigoMulta, valorMulta,
       valorMulta != "0" ? "01" : "00", "", bancoEmite ? "1" : "D", movimento, titulo.SeuNumero,
       DataCnab(titulo.Vencimento(), "ddmmyy"), Centavos(titulo.ValorDocumento()), "212", "0", "0",
       especie ? std::string(especie->Codigo) : "99", titulo.Aceite == atSim ? "A" : "N",
       DataCnab(titulo.DataDocumento, "ddmmyy"), diasProtesto <= 0 ? "10" : "00", "00", Centavos(titulo.ValorMoraJuros),
       DataCnab(titulo.DataDesconto, "ddmmyy"), Centavos(titulo.ValorDesconto), "0", Centavos(titulo.ValorAbatimento),
       s.Pessoa == pFisica ? "01" : "02", Documento(s.CNPJCPF), rtl::RemoveAccents(s.NomeSacado), "",
       rtl::RemoveAccents(s.Logradouro) + " " + s.Numero + " " + s.Complemento, rtl::RemoveAccents(s.Bairro),
       rtl::OnlyNumber(s.CEP), rtl::RemoveAccents(s.Cidade), rtl::RemoveAccents(s.UF), "", prazoProtesto, "0",
       std::to_string(remessa.Count() + 1)})));

  const rtl::TStringList& informativo = titulo.Informativo;
  if (informativo.Text().empty()) return;
  const auto linha = [&informativo](int i) {
    return i < informativo.Count() ? rtl::RemoveAccents(informativo[i]) : std::string();
  };
  remessa.Add(rtl::UpperCase(MontarRegistro(kRegistrosOriginal[2], {"20", linha(0), linha(1), linha(2), linha(3),
                                                                     linha(4), "", std::to_string(remessa.Count() + 1)})));
}

void TRUViBancoOriginal::LerRetorno400(const TLinhasRetorno& retorno) {
  TRUViBoleto& boleto = Boleto();
  const std::string_view header = retorno[0];
  if (Inteiro(header, 77, 79, -1) != fpNumero) RetornoDeOutroBanco();
  boleto.DataArquivo = Data(retorno, header, 95, 97, 99, 2);
  const std::string_view primeira = retorno.Count() > 2 ? retorno[1] : std::string_view();
  if (boleto.LeCedenteRetorno) {
    TRUViCedente& cedente = Cedente();
    cedente.NomeCedente = TextoTrim(header, 47, 76);
    DocumentoCedenteRetorno(TextoTrim(primeira, 4, 17));
    cedente.Operacao = TextoTrim(primeira, 26, 37);
    cedente.TipoInscricao = Inteiro(primeira, 2, 3) == 1 ? pFisica : pJuridica;
  }
  TListadeBoletos& lista = boleto.ListadeBoletos();
  lista.Clear();
  for (int i = 1; i < retorno.Count() - 1; ++i) {
    const std::string_view linha = retorno[i];
    if (Coluna(linha, 1, 1) != "1") continue;
    TRUViTitulo& t = boleto.CriarTituloNaLista();
    LerEspecieECaracteristica400ABC(linha, t, "Outros");
    t.SeuNumero = Texto(linha, 117, 126);
    t.NumeroDocumento = Texto(linha, 38, 62);
    t.SetCarteira(Texto(linha, 83, 85));
    const TRUViTipoOcorrencia tipo = CodOcorrenciaToTipo(static_cast<int>(Inteiro(linha, 109, 110)));
    t.OcorrenciaOriginal.Tipo = tipo;
    LerMotivosRejeicao400ABC(*this, linha, t);
    t.DataOcorrencia = Data(retorno, linha, 111, 113, 115, 2);
    if (Inteiro(linha, 147, 152) != 0) t.SetVencimento(Data(retorno, linha, 147, 149, 151, 2));
    t.SetValorDocumento(Valor(linha, 153, 165));
    t.ValorRecebido = Valor(linha, 254, 266);
    t.ValorAbatimento = Valor(linha, 228, 240);
    t.ValorDesconto = Valor(linha, 241, 253);
    t.ValorMoraJuros = Valor(linha, 267, 279).ToDouble();
    t.ValorDespesaCobranca = Valor(linha, 176, 188);
    t.SetNossoNumero(Texto(linha, 63, 62 + fpTamanhoMaximoNossoNum));
    if (Inteiro(linha, 386, 391) != 0) t.DataCredito = Data(retorno, linha, 386, 388, 390, 2);
  }
}

}  // namespace boleto
