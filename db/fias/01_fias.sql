-- The address database: the address objects and houses of the federal address
-- register FIAS, as the address input reads them (it never writes here). Several rows
-- may carry one AOGUID; ActStatus 1 marks the current one. A house row is valid up to
-- its EndDate.

-- Address objects: AOLevel 1 region, 3 area, 4 city, 6 settlement, 7 and above street.
-- PlainCode is the KLADR code without its two last digits; CentStatus 1 centre of its
-- area, 2 of its region, 3 of both.
CREATE TABLE AddrOb (
    AOID VARCHAR(36) PRIMARY KEY,
    AOGUID VARCHAR(36) NOT NULL,
    AOLevel INTEGER NOT NULL,
    ParentGUID VARCHAR(36),
    PlainCode VARCHAR(15),
    OffName VARCHAR(120),
    ShortName VARCHAR(10),
    ActStatus INTEGER NOT NULL,
    CentStatus INTEGER,
    PostalCode VARCHAR(6),
    OKTMO VARCHAR(11)
);

-- Houses of an address object; EstStatus 1 possession, 2 house, 3 homestead, 4 garage,
-- 5 building.
CREATE TABLE House (
    HouseID VARCHAR(36) PRIMARY KEY,
    HouseGUID VARCHAR(36) NOT NULL,
    AOGUID VARCHAR(36) NOT NULL,
    HouseNum VARCHAR(20),
    BuildNum VARCHAR(10),
    StrucNum VARCHAR(10),
    EstStatus INTEGER,
    EndDate DATE NOT NULL,
    PostalCode VARCHAR(6),
    OKTMO VARCHAR(11)
);

CREATE INDEX addrob_aoguid ON AddrOb (AOGUID);
CREATE INDEX addrob_parent_level ON AddrOb (ParentGUID, AOLevel);
CREATE INDEX addrob_plaincode ON AddrOb (PlainCode);
CREATE INDEX house_aoguid ON House (AOGUID);
CREATE INDEX house_houseguid ON House (HouseGUID);
